# Text drawing: built-in, GB2312 and vector fonts over a full screen.
tavi_bench(bench_fonts ${CMAKE_CURRENT_LIST_DIR}/fonts_bench.cpp tavi_display tavi_fixture_writers)
