# Bytes from the MCU through the receiver, the event queue and the scanner into
# the view in every simulator mode, also over a real pseudo-terminal; and
# writes over a line held back, into an outbox alone beside a model of its
# rule, or into a port over a fake line or a pseudo-terminal.
tavi_fuzz(fuzz_serial_chain ${CMAKE_CURRENT_LIST_DIR}/serial_chain_fuzz.cpp tavi_fuzz_rig)
target_sources(fuzz_serial_chain PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/support/pty_pair.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_pieces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/outbox_play.cpp
  ${CMAKE_CURRENT_LIST_DIR}/port_play.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zero_freed_blocks.cpp)
