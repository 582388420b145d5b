# Picture drawing at the module's usual 800 x 480: fixtures come from the test support writers.
if(TARGET tavi_test_support)
  tavi_bench(bench_picture ${CMAKE_CURRENT_LIST_DIR}/picture_bench.cpp tavi_display tavi_test_support)
endif()
