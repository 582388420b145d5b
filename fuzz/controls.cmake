# Every control class of the descriptor table over fuzzed records and a
# fuzzed script of touches, keys, ticks, writes and page steps.
add_library(tavi_control_rig STATIC ${CMAKE_CURRENT_LIST_DIR}/control_rig.cpp)
target_link_libraries(tavi_control_rig PUBLIC tavi_fuzz_rig)
tavi_fuzz(fuzz_controls ${CMAKE_CURRENT_LIST_DIR}/controls_fuzz.cpp tavi_control_rig)
