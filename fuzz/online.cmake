# On-line debugging and download against a module the input plays, over a
# scripted line whose device fails at the input's steps.
tavi_fuzz(fuzz_online ${CMAKE_CURRENT_LIST_DIR}/online_fuzz.cpp tavi_fuzz_rig)
