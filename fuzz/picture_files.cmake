# Numbered picture files in a scratch folder, drawn by a fuzzed stem.
tavi_fuzz(fuzz_picture_files ${CMAKE_CURRENT_LIST_DIR}/picture_files_fuzz.cpp tavi_fuzz_rig)
