# minvaro_display_free(target): the build stops at configure time when a display-free library
# reaches for window code, by an #include of a header outside its own folder, toolkit/core/ and
# diet/ (the diet's facts),
# by a message box (toolkit/core/ has the seam, but a file format returns what failed and the
# windows tell the user), or by linking anything but other display-free libraries. Its sources are watched, so an edit
# that adds such an include makes the next build configure again and fail. The links are checked
# once the whole project is read, so a link added anywhere later is seen too.
set_property(GLOBAL PROPERTY MINVARO_DISPLAY_FREE minvaro_options minvaro_core)

function(minvaro_display_free target)
  get_target_property(dir ${target} SOURCE_DIR)
  get_filename_component(folder ${dir} NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.cpp)
  foreach(file ${sources})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      if(line MATCHES "\"([^\"]+)\"")
        set(header ${CMAKE_MATCH_1})
        if(header MATCHES "/" AND NOT header MATCHES "^(toolkit/core|diet|${folder})/[^/]+$")
          message(FATAL_ERROR "${file}: ${target} needs no display, but includes \"${header}\"")
        endif()
      elseif(line MATCHES "<(Q[A-Za-z]*|qt[a-z]*/[^>]*)>")
        message(FATAL_ERROR "${file}: ${target} needs no display, but includes <${CMAKE_MATCH_1}>")
      endif()
    endforeach()
    file(STRINGS ${file} boxes REGEX "AfxMessageBox")
    if(boxes)
      message(FATAL_ERROR "${file}: ${target} needs no display, but shows a message box")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY MINVARO_DISPLAY_FREE ${target})
  # A deferred call's arguments are read when it runs, so the target's name is put in now.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL minvaro_check_display_free_links [[${target}]])")
endfunction()

function(minvaro_check_display_free_links target)
  get_property(allowed GLOBAL PROPERTY MINVARO_DISPLAY_FREE)
  set(links)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(more ${target} ${property})
    if(more)
      list(APPEND links ${more})
    endif()
  endforeach()
  # Links added from another folder come between "::@(...)" markers of that folder; a static
  # library's private links show as $<LINK_ONLY:...>.
  list(FILTER links EXCLUDE REGEX "^::@")
  list(TRANSFORM links REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
  foreach(lib ${links})
    if(NOT lib IN_LIST allowed)
      message(FATAL_ERROR "${target} needs no display, but links ${lib}")
    endif()
  endforeach()
endfunction()
