# Picture animations and waveforms: draw, value write and a page full of them.
if(TARGET tavi_test_support)
  tavi_bench(bench_animation ${CMAKE_CURRENT_LIST_DIR}/animation_bench.cpp tavi_simulator tavi_test_support)
  target_sources(bench_animation PRIVATE ${TAVI_CONTROL_BENCH_RIG})
endif()
