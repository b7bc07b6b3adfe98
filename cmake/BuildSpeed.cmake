# A build that keeps up: the same program and the same tests, built in less time.
#
# - Precompiled headers: the layer's Qt headers once for all of toolkit/qt/, and the tests' test
#   framework and Qt headers once for all test programs (two hosts, one with Qt and one without, so
#   that the display-free tests still see no Qt). Only headers of the system go in them: ours are
#   read by every file that includes them, so a missing #include of ours still breaks the build.
# - The tests' own code is not optimised in a tree that optimises, and keeps line tables only of
#   its debug information: what they test, the program's libraries, is built as the program is,
#   while the test code, mostly templates of the test framework, compiles in about half the time.
# - Each test program is compiled eight files at a time as one (a unity build): the sanitizers'
#   instrumentation of what the files share (the test framework's templates, the standard
#   library's) is then done once, not eight times, which halves the tests' build in that tree. A
#   name in one test file's anonymous namespace must therefore not stand in another file of the same
#   test program; -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 checks every program as a single file, and
#   -DMINVARO_UNITY=OFF builds file by file.
#
# ccache is not used: a fresh tree gains nothing from it, and its first build took a fifth longer
# (the build tree's path is in every command, so another tree of the same code misses too).
option(MINVARO_PCH "Precompile the headers the layer and the tests share" ON)
option(MINVARO_UNITY "Compile each test program several files at a time as one" ON)

# The Qt headers the layer's files include (toolkit/qt/).
set(MINVARO_PCH_LAYER
    <algorithm> <cstring> <map> <memory> <optional> <set> <string> <string_view> <vector>
    <QAccessible> <QAccessibleWidget> <QApplication> <QCoreApplication> <QCursor> <QDateTime>
    <QDateTimeEdit> <QEvent> <QFile> <QFileInfo> <QFont> <QFontMetrics> <QGuiApplication> <QIcon>
    <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QPainter> <QPointer> <QPushButton>
    <QString> <QStyle> <QTimer> <QTreeWidget> <QWidget> <QWindow>)
# What every test includes: the test framework and the standard library.
set(MINVARO_PCH_TESTS
    <gtest/gtest.h> <algorithm> <cstdio> <cstdlib> <cstring> <filesystem> <fstream> <functional>
    <map> <memory> <optional> <set> <sstream> <string> <vector>)
# And the tests with windows: Qt's widgets.
set(MINVARO_PCH_GUI_TESTS ${MINVARO_PCH_TESTS}
    <QAccessible> <QApplication> <QCoreApplication> <QImage> <QKeyEvent> <QLabel> <QLineEdit>
    <QListWidget> <QPushButton> <QTimer> <QTreeWidget> <QWidget>)

# The targets (or, with KIND TESTS, the tests added by add_test) made in DIR and the folders
# below it.
function(minvaro_all_under dir kind out)
  get_property(all DIRECTORY ${dir} PROPERTY ${kind})
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    minvaro_all_under(${sub} ${kind} more)
    list(APPEND all ${more})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(minvaro_speed_up_layer)
  if(MINVARO_PCH)
    target_precompile_headers(minvaro_toolkit PRIVATE ${MINVARO_PCH_LAYER})
  endif()
endfunction()

# Test code: every target made under tests/, unoptimised where the tree optimises, and each test
# program sharing the precompiled header of its kind. A host that reuses needs the very flags of
# the host, so the hosts link what the tests link.
function(minvaro_speed_up_tests)
  set(host_dir ${CMAKE_CURRENT_BINARY_DIR}/pch)
  file(WRITE ${host_dir}/Host.cpp "// The precompiled headers' host: no code of its own.\n")
  add_library(minvaro_pch_tests OBJECT ${host_dir}/Host.cpp)
  target_link_libraries(minvaro_pch_tests PRIVATE minvaro_options GTest::gtest)
  add_library(minvaro_pch_gui_tests OBJECT ${host_dir}/Host.cpp)
  target_link_libraries(minvaro_pch_gui_tests PRIVATE minvaro_options GTest::gtest Qt6::Widgets)
  if(MINVARO_PCH)
    target_precompile_headers(minvaro_pch_tests PRIVATE ${MINVARO_PCH_TESTS})
    target_precompile_headers(minvaro_pch_gui_tests PRIVATE ${MINVARO_PCH_GUI_TESTS})
  endif()

  # In a tree that optimises, the test code is not optimised, and its debug information is line
  # tables only (a backtrace still names file and line; the Debug tree has all of it).
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  set(test_flags)
  if(CMAKE_CXX_FLAGS_${config} MATCHES "-O[1-3s]")
    list(APPEND test_flags -O0)
    if(CMAKE_CXX_FLAGS_${config} MATCHES "(^| )-g( |$)")
      list(APPEND test_flags -g1)
    endif()
  endif()
  minvaro_all_under(${CMAKE_CURRENT_SOURCE_DIR} BUILDSYSTEM_TARGETS targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    target_compile_options(${target} PRIVATE ${test_flags})
    if(MINVARO_UNITY)
      # GCC warns of a class whose base is in an anonymous namespace outside the main file, as in
      # a header that may be read twice; a unity build reads each test file so, once.
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    if(NOT MINVARO_PCH OR target MATCHES "^minvaro_pch_")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links MATCHES "minvaro_(dlg)?testsupport|Qt6::" OR target MATCHES "^minvaro_(dlg)?testsupport$")
      target_precompile_headers(${target} REUSE_FROM minvaro_pch_gui_tests)
    elseif(links MATCHES "GTest::")
      target_precompile_headers(${target} REUSE_FROM minvaro_pch_tests)
    endif()
  endforeach()
endfunction()

# ctest runs more tests at once than there are cores (./test), as the end-to-end runs and drills
# mostly wait on the program. Called at the end of a folder's tests: those it added (not the
# discovered test cases) start first, the longest first, so that the last to end is not one that
# started late. Their time limit stands for their length until ctest has measured them.
function(minvaro_start_scripts_first)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test ${tests})
    get_test_property(${test} TIMEOUT limit)
    if(NOT limit)
      set(limit 60)
    endif()
    set_tests_properties(${test} PROPERTIES COST ${limit})
  endforeach()
endfunction()
