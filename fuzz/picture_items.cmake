# Picture items of every kind carried by the input: whole, cropped, rotated,
# raw and as picture digits.
tavi_fuzz(fuzz_picture_items ${CMAKE_CURRENT_LIST_DIR}/picture_items_fuzz.cpp tavi_fuzz_rig)
