# SPDX-License-Identifier: MIT
# The layering table (layers.txt beside this file) read for CMakeLists.txt: a row per module
# (library, program or shared headers) with the paths of its files and the modules it
# includes, which are exactly the ones it links. The test "layering" (check_layers.py) holds
# every #include of the tree to the same table.
set(layers_table ${CMAKE_SOURCE_DIR}/tools/layering/layers.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${layers_table})
file(STRINGS ${layers_table} layer_lines)
set(layer_names)
foreach(line IN LISTS layer_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(REGEX MATCHALL "[^ \t]+" words "${line}")
  list(POP_FRONT words name)
  list(FIND words "->" arrow)
  if(arrow GREATER_EQUAL 1)  # NAME PATH... -> MODULE...
    list(SUBLIST words 0 ${arrow} layer_paths_${name})
    list(SUBLIST words ${arrow} -1 layer_links_${name})
    list(POP_FRONT layer_links_${name})  # the arrow
    list(APPEND layer_names ${name})
  endif()
endforeach()

# The links of a module's row, <sdl> standing for the SDL libraries.
function(nakrulen_layer_links out name)
  if(NOT name IN_LIST layer_names)
    message(FATAL_ERROR "${name} has no row in ${layers_table}: add one with the paths of "
                        "its files and the modules it includes")
  endif()
  set(links)
  foreach(link IN LISTS layer_links_${name})
    if(link STREQUAL "<sdl>")
      list(APPEND links ${sdl_libraries})
    else()
      list(APPEND links ${link})
    endif()
  endforeach()
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# The .cpp files of the folders that belong to the module: a file belongs to the row of the
# longest path of the table that holds it (a folder path, ending in "/", holds everything
# under it).
function(nakrulen_layer_sources out name)
  set(sources)
  foreach(dir IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "${name}: no folder ${dir} (a module's links come from ${layers_table})")
    endif()
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    foreach(file IN LISTS found)
      file(RELATIVE_PATH file_path ${CMAKE_SOURCE_DIR} ${file})
      set(owner "")
      set(owner_length -1)
      foreach(row IN LISTS layer_names)
        foreach(path IN LISTS layer_paths_${row})
          string(LENGTH "${path}" length)
          string(FIND "${file_path}" "${path}" at)
          if((file_path STREQUAL path OR (path MATCHES "/$" AND at EQUAL 0))
             AND length GREATER owner_length)
            set(owner ${row})
            set(owner_length ${length})
          endif()
        endforeach()
      endforeach()
      if(owner STREQUAL name)
        list(APPEND sources ${file})
      endif()
    endforeach()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
