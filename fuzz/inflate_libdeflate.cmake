# The inflater checked against libdeflate's.
find_library(DEFLATE_LIBRARY deflate REQUIRED)
tavi_fuzz(fuzz_inflate_libdeflate ${CMAKE_CURRENT_LIST_DIR}/inflate_libdeflate_fuzz.cpp tavi_display ${DEFLATE_LIBRARY})
