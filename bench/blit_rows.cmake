# The row conversions of the picture blits, each path over whole 800 x 480 pictures.
tavi_bench(bench_blit_rows ${CMAKE_CURRENT_LIST_DIR}/blit_rows_bench.cpp tavi_display)
