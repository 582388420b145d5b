# The receiver's frame scanner over a mixed stream of frames and noise.
tavi_bench(bench_frame_scanner ${CMAKE_CURRENT_LIST_DIR}/frame_scanner_bench.cpp tavi_simulator)
