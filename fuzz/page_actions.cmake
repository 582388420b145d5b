# Page actions, reports and links over a fuzzed action list (with the fake
# controls, whose source is compiled in so that no test framework is needed).
tavi_fuzz(fuzz_page_actions ${CMAKE_CURRENT_LIST_DIR}/page_actions_fuzz.cpp tavi_fuzz_rig)
target_sources(fuzz_page_actions PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/fake_body.cpp)
