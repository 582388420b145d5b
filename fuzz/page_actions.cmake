# Page actions, reports and links over a fuzzed action list (with the fake controls).
if(TARGET tavi_test_support)
  tavi_fuzz(fuzz_page_actions ${CMAKE_CURRENT_LIST_DIR}/page_actions_fuzz.cpp tavi_simulator tavi_test_support)
endif()
