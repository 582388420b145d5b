tavi_fuzz(fuzz_bmp ${CMAKE_CURRENT_LIST_DIR}/bmp_fuzz.cpp tavi_display)
