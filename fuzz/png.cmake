# The PNG picture loader, and its inflater alone (checked against zlib).
find_package(ZLIB REQUIRED)
tavi_fuzz(fuzz_png ${CMAKE_CURRENT_LIST_DIR}/png_fuzz.cpp tavi_display)
tavi_fuzz(fuzz_inflate ${CMAKE_CURRENT_LIST_DIR}/inflate_fuzz.cpp tavi_display ZLIB::ZLIB)
