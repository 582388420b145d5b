# An MCU flooding the simulated module over a pseudo-terminal, straight or through a one-thread relay.
if(TARGET tavi_test_support)
  tavi_bench(bench_serial_flood ${CMAKE_CURRENT_LIST_DIR}/serial_flood_bench.cpp tavi_simulator tavi_test_support)
endif()
