# The time and date displays: a draw, a write with its update, a page full of them.
if(TARGET tavi_test_support)
  tavi_bench(bench_clock_display ${CMAKE_CURRENT_LIST_DIR}/clock_display_bench.cpp tavi_simulator tavi_test_support)
  target_sources(bench_clock_display PRIVATE ${TAVI_CONTROL_BENCH_RIG})
endif()
