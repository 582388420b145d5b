# The view's benchmarks build their resource files with the test support.
if(TARGET tavi_test_support)
  tavi_bench(bench_view ${CMAKE_CURRENT_LIST_DIR}/view_bench.cpp tavi_simulator tavi_test_support)
  target_compile_definitions(bench_view PRIVATE TAVI_DEMO_FILE="${CMAKE_BINARY_DIR}/demo/demo.tvr")
  add_dependencies(bench_view demo)
endif()
