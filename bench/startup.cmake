# The floor program of the start-up measurement (bench/startup.sh).
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(bench_minimal_dialog ${CMAKE_CURRENT_LIST_DIR}/MinimalDialog.cpp)
target_link_libraries(bench_minimal_dialog PRIVATE Qt6::Widgets)
