# The command executor over fuzzed frames from the MCU.
tavi_fuzz(fuzz_executor ${CMAKE_CURRENT_LIST_DIR}/executor_fuzz.cpp tavi_control_rig)
