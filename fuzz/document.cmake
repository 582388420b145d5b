# The .tvr document: item stores, the change watch and reload, the vector-font
# library lookup and copy, GBK page names.
tavi_fuzz(fuzz_document ${CMAKE_CURRENT_LIST_DIR}/document_fuzz.cpp tavi_fuzz_rig)
