# The communication log: the window users watch (offscreen) and, apart, the
# formatter and the line-limited buffer alone.
if(TARGET tavi_app)
  tavi_bench(bench_comm_log ${CMAKE_CURRENT_LIST_DIR}/comm_log_bench.cpp tavi_app)
endif()
