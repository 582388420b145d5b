# The number box: build and draw, a value write with its update, and a page full of them.
if(TARGET tavi_test_support)
  tavi_bench(bench_number_box ${CMAKE_CURRENT_LIST_DIR}/number_box_bench.cpp tavi_simulator tavi_test_support)
  target_sources(bench_number_box PRIVATE ${TAVI_CONTROL_BENCH_RIG})
endif()
