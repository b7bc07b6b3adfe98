# bench_catalogue: loading 100 categories of 1000 foods next to plainly reading the file.
if(NOT TARGET benchmark::benchmark)
  find_package(benchmark REQUIRED)
endif()
add_executable(bench_catalogue ${CMAKE_CURRENT_LIST_DIR}/CatalogueBench.cpp)
target_link_libraries(bench_catalogue PRIVATE minvaro_app benchmark::benchmark)
