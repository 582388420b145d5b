# The dial: draw, value write and update, a page of dials shown.
if(TARGET tavi_test_support)
  tavi_bench(bench_dial ${CMAKE_CURRENT_LIST_DIR}/dial_bench.cpp tavi_simulator tavi_test_support)
  target_sources(bench_dial PRIVATE ${TAVI_CONTROL_BENCH_RIG})
endif()
