# QR encoding against libqrencode at the same level and mask (and, labelled
# apart, its usual eight-mask call); libqrencode is linked here only.
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
tavi_bench(bench_qr ${CMAKE_CURRENT_LIST_DIR}/qr_bench.cpp tavi_controls PkgConfig::QRENCODE)
