# The QR display: draw, text write and update, a page of displays shown.
if(TARGET tavi_test_support)
  tavi_bench(bench_qr_display ${CMAKE_CURRENT_LIST_DIR}/qr_display_bench.cpp tavi_simulator tavi_test_support)
  target_sources(bench_qr_display PRIVATE ${TAVI_CONTROL_BENCH_RIG})
endif()
