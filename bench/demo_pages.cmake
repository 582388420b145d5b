# Every page of the demo file shown, one benchmark per page, and its transitions.
if(TARGET tavi_test_support)
  tavi_bench(bench_demo_pages ${CMAKE_CURRENT_LIST_DIR}/demo_pages_bench.cpp tavi_simulator tavi_test_support)
  target_compile_definitions(bench_demo_pages PRIVATE TAVI_DEMO_FILE="${CMAKE_BINARY_DIR}/demo/demo.tvr")
  add_dependencies(bench_demo_pages demo)
endif()
