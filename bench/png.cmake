# PNG decoding against libspng (whole image), libdeflate and zlib (inflater
# alone), over the corpus that tools/make_png_corpus draws at build time.
find_package(ZLIB REQUIRED)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
find_library(DEFLATE_LIBRARY deflate REQUIRED)
tavi_bench(bench_png ${CMAKE_CURRENT_LIST_DIR}/png_bench.cpp tavi_display ZLIB::ZLIB PkgConfig::SPNG
  ${DEFLATE_LIBRARY})
target_include_directories(bench_png PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(bench_png PRIVATE TAVI_PNG_CORPUS="${TAVI_PNG_CORPUS}")
add_dependencies(bench_png png_corpus)
