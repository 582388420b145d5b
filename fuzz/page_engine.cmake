# The page engine over fuzzed page data (the resource file is built around it).
tavi_fuzz(fuzz_page_engine ${CMAKE_CURRENT_LIST_DIR}/page_engine_fuzz.cpp tavi_control_rig)
