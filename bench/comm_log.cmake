# The communication log: lines through the formatter into the line-limited buffer.
if(TARGET tavi_app)
  tavi_bench(bench_comm_log ${CMAKE_CURRENT_LIST_DIR}/comm_log_bench.cpp tavi_app)
endif()
