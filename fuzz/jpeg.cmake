tavi_fuzz(fuzz_jpeg ${CMAKE_CURRENT_LIST_DIR}/jpeg_fuzz.cpp tavi_display)
