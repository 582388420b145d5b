# Touch areas and picture buttons: draw, value write and a page full of them.
if(TARGET tavi_test_support)
  tavi_bench(bench_buttons ${CMAKE_CURRENT_LIST_DIR}/buttons_bench.cpp tavi_simulator tavi_test_support)
  target_sources(bench_buttons PRIVATE ${TAVI_CONTROL_BENCH_RIG})
endif()
