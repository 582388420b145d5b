# Event reports, page actions and the flush; resource files built with the test support.
if(TARGET tavi_test_support)
  tavi_bench(bench_reports ${CMAKE_CURRENT_LIST_DIR}/reports_bench.cpp tavi_simulator tavi_test_support)
endif()
