# Page actions, reports and links over a fuzzed action list, with the
# program's controls built from fuzzed records.
tavi_fuzz(fuzz_page_actions ${CMAKE_CURRENT_LIST_DIR}/page_actions_fuzz.cpp tavi_control_rig)
