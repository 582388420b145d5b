# The number keypad: open and close at 800 x 480 (save and restore of the covered pixels), and a key tap.
if(TARGET tavi_test_support)
  tavi_bench(bench_number_keypad ${CMAKE_CURRENT_LIST_DIR}/number_keypad_bench.cpp tavi_simulator tavi_test_support)
endif()
