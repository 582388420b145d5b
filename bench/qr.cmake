# QR encoding against libqrencode, which is linked here only, for comparison.
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
tavi_bench(bench_qr ${CMAKE_CURRENT_LIST_DIR}/qr_bench.cpp tavi_controls PkgConfig::QRENCODE)
