if(TARGET tavi_app)
  tavi_bench(bench_present ${CMAKE_CURRENT_LIST_DIR}/present_bench.cpp tavi_app)
endif()
