# The drop-down list: build and draw, opening its paged list, a value write with its update, and a page full of them.
if(TARGET tavi_test_support)
  tavi_bench(bench_drop_down_list ${CMAKE_CURRENT_LIST_DIR}/drop_down_list_bench.cpp tavi_simulator tavi_test_support)
  target_sources(bench_drop_down_list PRIVATE ${TAVI_CONTROL_BENCH_RIG})
endif()
