# The program's folders and the folders each may include, so that they need each other one way
# only: the application object (app/) is on top of the main window (planner/), which is on top
# of its controls, the file formats and the layer. An #include "folder/..." of a folder not
# listed for the including one stops the configure, as an include against the direction would
# start a circle. Every file is watched, so an edit that adds such an include makes the next
# build configure again and fail. scripts/include-graph.sh prints what the folders really need.
set(MINVARO_LAYER_toolkit/core "")
# The diet's facts: one header that any folder may read, needing nothing itself.
set(MINVARO_LAYER_diet "")
set(MINVARO_LAYER_toolkit toolkit/core)
set(MINVARO_LAYER_res toolkit toolkit/core)
set(MINVARO_LAYER_catalogue diet toolkit/core)
set(MINVARO_LAYER_daylog diet toolkit/core)
set(MINVARO_LAYER_controls diet toolkit toolkit/core res daylog)
set(MINVARO_LAYER_planner diet toolkit toolkit/core res catalogue daylog controls)
set(MINVARO_LAYER_app diet toolkit toolkit/core res catalogue daylog controls planner)
set(MINVARO_LAYERS toolkit/core diet toolkit res catalogue daylog controls planner app)

# The folder a path inside the source tree belongs to: the longest one listed that holds it.
function(minvaro_layer_of path out)
  set(best "")
  foreach(folder ${MINVARO_LAYERS})
    string(LENGTH "${folder}" length)
    string(LENGTH "${best}" bestLength)
    if(path MATCHES "^${folder}/" AND length GREATER bestLength)
      set(best ${folder})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(minvaro_check_layers)
  foreach(folder ${MINVARO_LAYERS})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
         ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    foreach(file ${sources})
      minvaro_layer_of(${file} from)
      if(NOT from STREQUAL folder)
        continue() # a file of a folder nested in this one is checked as that folder's
      endif()
      set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${file})
      get_filename_component(dir ${file} DIRECTORY)
      file(STRINGS ${CMAKE_SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line ${includes})
        if(NOT line MATCHES "\"([^\"]+)\"")
          continue()
        endif()
        set(header ${CMAKE_MATCH_1})
        # As the compiler looks: beside the file first, then from the top of the tree.
        if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/${header})
          get_filename_component(target ${CMAKE_SOURCE_DIR}/${dir}/${header} ABSOLUTE)
          file(RELATIVE_PATH target ${CMAKE_SOURCE_DIR} ${target})
        else()
          set(target ${header})
        endif()
        minvaro_layer_of(${target} to)
        if(to STREQUAL "" OR to STREQUAL from)
          continue()
        endif()
        if(NOT to IN_LIST MINVARO_LAYER_${from})
          message(FATAL_ERROR "${file}: ${from}/ may not include \"${header}\": ${to}/ is not below it "
                              "(cmake/Layers.cmake)")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
