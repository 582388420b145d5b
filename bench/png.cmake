# PNG decoding against libspng (whole image) and zlib (inflater alone).
find_package(ZLIB REQUIRED)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
tavi_bench(bench_png ${CMAKE_CURRENT_LIST_DIR}/png_bench.cpp tavi_display ZLIB::ZLIB PkgConfig::SPNG)
target_sources(bench_png PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/png_writer.cpp)
target_include_directories(bench_png PRIVATE ${PROJECT_SOURCE_DIR})
