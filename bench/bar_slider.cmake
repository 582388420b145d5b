# Progress bar and slider: draws, value updates and a page full of them.
if(TARGET tavi_test_support)
  tavi_bench(bench_bar_slider ${CMAKE_CURRENT_LIST_DIR}/bar_slider_bench.cpp tavi_simulator tavi_test_support)
  target_sources(bench_bar_slider PRIVATE ${TAVI_CONTROL_BENCH_RIG})
endif()
