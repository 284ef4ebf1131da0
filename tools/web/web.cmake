# SPDX-License-Identifier: MIT
# The browser build (emcmake cmake, driven by tools/web/build.sh): the game's page
# nakrulen.html with nakrulen.js, .wasm and .data (the res/ files and the Japanese font).
# SDL2, SDL2_ttf and FreeType are the static WebAssembly builds in NAKRULEN_WEB_PREFIX;
# none of Emscripten's ports is used.

# SDL2, SDL2_ttf and FreeType from the prefix, as one target.
set(NAKRULEN_WEB_PREFIX "" CACHE PATH "Where tools/web/build.sh installed SDL2, SDL2_ttf, FreeType")
foreach(web_library SDL2_ttf SDL2 freetype)
  if(NOT EXISTS "${NAKRULEN_WEB_PREFIX}/lib/lib${web_library}.a")
    message(FATAL_ERROR "No lib${web_library}.a in NAKRULEN_WEB_PREFIX (${NAKRULEN_WEB_PREFIX}): "
                        "build the browser version with tools/web/build.sh")
  endif()
endforeach()
add_library(web_sdl INTERFACE)
target_include_directories(web_sdl INTERFACE "${NAKRULEN_WEB_PREFIX}/include/SDL2"
                                             "${NAKRULEN_WEB_PREFIX}/include/freetype2")
target_link_libraries(web_sdl INTERFACE "${NAKRULEN_WEB_PREFIX}/lib/libSDL2_ttf.a"
                      "${NAKRULEN_WEB_PREFIX}/lib/libSDL2.a"
                      "${NAKRULEN_WEB_PREFIX}/lib/libfreetype.a")
# What SDL's Emscripten code calls in the JavaScript runtime (listed in a file: the names
# begin with a dollar sign, which no shell or make should see).
target_link_options(web_sdl INTERFACE -lGL -lEGL -lhtml5
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/tools/web/sdl_runtime_functions.json")

# The probe runs at build time under Node (which needs its fetch off for this Emscripten's
# output), and the table is what it finds missing.
include(tools/web/cp932_gaps.cmake)
find_program(NAKRULEN_NODE NAMES node nodejs REQUIRED)
nakrulen_cp932_gaps(${NAKRULEN_NODE} --no-experimental-fetch)
# The check (tests/web) converts with the table.
add_executable(nakrulen-cp932-check tools/web/cp932_probe.cpp platform/sdl/text/sjis_to_utf8.cpp
               ${CMAKE_BINARY_DIR}/cp932_gaps.cpp)
target_include_directories(nakrulen-cp932-check PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(nakrulen-cp932-check nakrulen-cp932-gaps)
foreach(probe nakrulen-cp932-probe nakrulen-cp932-check)
  target_link_options(${probe} PRIVATE "SHELL:-s ENVIRONMENT=node")
endforeach()
# The SDL platform (its folders with web/ in place of desktop/: CMakeLists.txt) takes the table.
target_sources(platform_sdl PRIVATE ${CMAKE_BINARY_DIR}/cp932_gaps.cpp)
add_dependencies(platform_sdl nakrulen-cp932-gaps)

# The Japanese font the page brings along: IPAGothic cut down to the characters of the game's
# texts (tools/web/make_font.py finds them in the code), with its licence beside it. Debian's
# fonttools is a module of Debian's own Python.
find_file(NAKRULEN_WEB_FONT ipag.ttf PATHS /usr/share/fonts/opentype/ipafont-gothic
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(NAKRULEN_WEB_FONT_LICENCE copyright PATHS /usr/share/doc/fonts-ipafont-gothic
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT NAKRULEN_WEB_FONT OR NOT NAKRULEN_WEB_FONT_LICENCE)
  message(FATAL_ERROR "IPAGothic not found: install fonts-ipafont-gothic")
endif()
find_program(NAKRULEN_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_program(NAKRULEN_PYFTSUBSET pyftsubset NO_CMAKE_FIND_ROOT_PATH)
if(NOT NAKRULEN_FONT_PYTHON OR NOT NAKRULEN_PYFTSUBSET)
  message(FATAL_ERROR "pyftsubset not found: install Debian's fonttools")
endif()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fonts)
configure_file(${NAKRULEN_WEB_FONT_LICENCE} ${CMAKE_BINARY_DIR}/fonts/IPA_Font_License.txt
               COPYONLY)
file(GLOB_RECURSE web_game_sources CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/gfx/*.cpp
     ${CMAKE_SOURCE_DIR}/gfx/*.h ${CMAKE_SOURCE_DIR}/scenes/*.cpp ${CMAKE_SOURCE_DIR}/scenes/*.h
     ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h ${CMAKE_SOURCE_DIR}/input/*.cpp
     ${CMAKE_SOURCE_DIR}/input/*.h ${CMAKE_SOURCE_DIR}/audio/*.cpp ${CMAKE_SOURCE_DIR}/audio/*.h)
set(web_font ${CMAKE_BINARY_DIR}/fonts/nakrulen-gothic.ttf)
add_custom_command(
  OUTPUT ${web_font}
  COMMAND ${NAKRULEN_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/make_font.py ${CMAKE_SOURCE_DIR}
          ${NAKRULEN_WEB_FONT} ${CMAKE_BINARY_DIR}/fonts
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/make_font.py ${CMAKE_SOURCE_DIR}/tools/web/game_texts.py
          ${NAKRULEN_WEB_FONT} ${web_game_sources}
  COMMENT "Cutting the font down to the game's characters"
  VERBATIM)
add_custom_target(nakrulen-web-font DEPENDS ${web_font})
# A font left by an earlier build under the original's name would go into the page too.
file(REMOVE ${CMAKE_BINARY_DIR}/fonts/ipag.ttf)

# The page's icon is the game's; the manifest, which lets a phone put the game on its home
# screen, has the large ones, made small (tools/web/recompress_png.py).
configure_file(${CMAKE_SOURCE_DIR}/res/icon-32.png ${CMAKE_BINARY_DIR}/icon-32.png COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/tools/web/nakrulen.webmanifest
               ${CMAKE_BINARY_DIR}/nakrulen.webmanifest COPYONLY)
set(web_large_icons)
foreach(size 192 512)
  set(icon ${CMAKE_BINARY_DIR}/icon-${size}.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web/recompress_png.py
            ${CMAKE_SOURCE_DIR}/res/icon-${size}.png ${icon}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/recompress_png.py ${CMAKE_SOURCE_DIR}/res/icon-${size}.png
    VERBATIM)
  list(APPEND web_large_icons ${icon})
endforeach()
add_custom_target(nakrulen-web-icons ALL DEPENDS ${web_large_icons})
# The page's touch controls.
configure_file(${CMAKE_SOURCE_DIR}/tools/web/touch.js ${CMAKE_BINARY_DIR}/nakrulen-touch.js
               COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/tools/web/demo.js ${CMAKE_BINARY_DIR}/nakrulen-demo.js COPYONLY)

# The game's page: our own shell around the canvas, the data preloaded.
set(web_data ${NAKRULEN_GAME_DATA})
set(web_preload)
foreach(file ${web_data})
  list(APPEND web_preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/${file}@/${file}")
endforeach()
list(APPEND web_preload "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts@/fonts")
# The recorded game the page offers to watch ("watch an example game").
list(APPEND web_preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/docs/demo.txt@/demos/example.txt")
set_target_properties(nakrulen PROPERTIES SUFFIX ".html")
target_link_options(nakrulen PRIVATE
  --shell-file ${CMAKE_SOURCE_DIR}/tools/web/shell.html
  ${web_preload}
  # The frame loop and the modal dialog sleep, and Asyncify lets them give the browser its
  # turn meanwhile; the game code stays as it is.
  "SHELL:-s ASYNCIFY=1" "SHELL:-s ASYNCIFY_STACK_SIZE=65536"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s EXIT_RUNTIME=1" "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s MIN_WEBGL_VERSION=1" "SHELL:-s MAX_WEBGL_VERSION=2"
  # Debian's emscripten minifies the page with a tool it cannot call: the page stays as written.
  "SHELL:-s MINIFY_HTML=0")
add_dependencies(nakrulen nakrulen-web-font)
set_property(TARGET nakrulen APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/tools/web/shell.html
             ${CMAKE_SOURCE_DIR}/tools/web/web.cmake ${web_font} ${CMAKE_SOURCE_DIR}/docs/demo.txt)

# The service worker that keeps the page's own files for playing offline, its cache named
# after their contents; made after every build (it is rewritten only when one of them changed).
set(web_page_files nakrulen.html nakrulen.js nakrulen.wasm nakrulen.data nakrulen-touch.js
                   nakrulen-demo.js
                   nakrulen.webmanifest icon-32.png icon-192.png icon-512.png
                   fonts/IPA_Font_License.txt)
add_custom_target(nakrulen-service-worker ALL
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${CMAKE_BINARY_DIR}
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/tools/web/service_worker.js
          "-DPAGE_FILES=${web_page_files}" -DOUTPUT=${CMAKE_BINARY_DIR}/nakrulen-sw.js
          -P ${CMAKE_SOURCE_DIR}/tools/web/service_worker.cmake
  COMMENT "Writing the page's service worker"
  VERBATIM)
add_dependencies(nakrulen-service-worker nakrulen nakrulen-web-icons)
