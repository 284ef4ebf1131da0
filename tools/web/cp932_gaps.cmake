# SPDX-License-Identifier: MIT
# The table of the CP932 codes that the C library's converter lacks or reads otherwise
# (cp932_gaps.py), for a build whose C library is not the desktop's glibc (the browser's)
# or cannot load its converters (a cross build run under an emulator, which has none).
#
#   nakrulen_cp932_gaps([RUNNER...])
#
# builds nakrulen-cp932-probe (the converter alone, tools/web/cp932_probe.cpp), runs it at
# build time through RUNNER (node, an emulator, or nothing), and makes what it finds missing
# into ${CMAKE_BINARY_DIR}/cp932_gaps.cpp, which the target nakrulen-cp932-gaps brings up
# to date (one target, or make would make the table twice at once for two users).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
function(nakrulen_cp932_gaps)
  add_executable(nakrulen-cp932-probe tools/web/cp932_probe.cpp platform/sdl/text/sjis_to_utf8.cpp)
  target_include_directories(nakrulen-cp932-probe PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(nakrulen-cp932-probe PRIVATE NAKRULEN_CP932_LIBRARY_ONLY=1)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/cp932_gaps.cpp
    COMMAND ${ARGN} $<TARGET_FILE:nakrulen-cp932-probe> > ${CMAKE_BINARY_DIR}/cp932_probe.txt
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web/cp932_gaps.py
            ${CMAKE_BINARY_DIR}/cp932_probe.txt ${CMAKE_BINARY_DIR}/cp932_gaps.cpp
    DEPENDS nakrulen-cp932-probe ${CMAKE_SOURCE_DIR}/tools/web/cp932_gaps.py
    COMMENT "Finding the CP932 codes the C library lacks"
    VERBATIM)
  add_custom_target(nakrulen-cp932-gaps DEPENDS ${CMAKE_BINARY_DIR}/cp932_gaps.cpp)
endfunction()
