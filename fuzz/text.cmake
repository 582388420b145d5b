# Bitmap fonts of any shape and length drawing any text; glyph bitmaps of any form.
tavi_fuzz(fuzz_text ${CMAKE_CURRENT_LIST_DIR}/text_fuzz.cpp tavi_fuzz_rig)
