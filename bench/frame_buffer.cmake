# Full-screen fills, copies, translucent fills and fades of the display driver.
tavi_bench(bench_frame_buffer ${CMAKE_CURRENT_LIST_DIR}/frame_buffer_bench.cpp tavi_display)
