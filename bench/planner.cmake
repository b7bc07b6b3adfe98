# bench_search: one press of "Zoek" on the largest catalogue the tables hold (100 categories of
# 1000 foods); the target is 5 ms a press at most.
if(NOT TARGET benchmark::benchmark)
  find_package(benchmark REQUIRED)
endif()
add_executable(bench_search ${CMAKE_CURRENT_LIST_DIR}/SearchBench.cpp)
target_link_libraries(bench_search PRIVATE minvaro_app benchmark::benchmark)
