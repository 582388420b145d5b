# Bytes from the MCU through the receiver, the event queue and the scanner into
# the view in every simulator mode, also over a real pseudo-terminal.
tavi_fuzz(fuzz_serial_chain ${CMAKE_CURRENT_LIST_DIR}/serial_chain_fuzz.cpp tavi_fuzz_rig)
target_sources(fuzz_serial_chain PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/pty_pair.cpp)
