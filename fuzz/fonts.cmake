# Vector text with real FreeType faces.
tavi_fuzz(fuzz_fonts ${CMAKE_CURRENT_LIST_DIR}/fonts_fuzz.cpp tavi_fuzz_rig)
