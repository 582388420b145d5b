tavi_bench(bench_resource ${CMAKE_CURRENT_LIST_DIR}/resource_bench.cpp tavi_resource)
