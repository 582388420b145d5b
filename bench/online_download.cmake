# A 4 MiB raw-stream download to a module played over a pseudo-terminal at 921600 baud.
if(TARGET tavi_test_support)
  tavi_bench(bench_online_download ${CMAKE_CURRENT_LIST_DIR}/online_download_bench.cpp tavi_simulator tavi_test_support)
endif()
