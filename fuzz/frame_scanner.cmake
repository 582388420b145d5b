# The serial frame scanner, fed arbitrary reads and silences.
tavi_fuzz(fuzz_frame_scanner ${CMAKE_CURRENT_LIST_DIR}/frame_scanner_fuzz.cpp tavi_simulator)
