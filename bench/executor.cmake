# The command executor over a stream of drawing commands, answered into a fake link.
if(TARGET tavi_test_support)
  tavi_bench(bench_executor ${CMAKE_CURRENT_LIST_DIR}/executor_bench.cpp tavi_simulator tavi_test_support)
endif()
