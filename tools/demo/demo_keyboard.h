#pragma once
// The demo's soft keyboard (item type 0xE2): an edit line, a candidate line
// with its paging keys, and six key pages drawn at build time, each with the
// faces and labels of its own keys: pinyin letters (page 0), full-width
// symbols (pages 1 and 2), lower- and upper-case letters (3 and 4), digits
// and ASCII symbols (5). The key rectangles of the definition are the ones
// the faces are drawn in.

#include "tools/demo/demo_canvas.h"
#include "writers/records/soft_keyboard_item.h"

namespace tavi::demo {

// The colours the keyboard fills its two lines with.
constexpr uint16_t kEditLineColor = 0xFFFF;
constexpr uint16_t kCandidateLineColor = 0xE71C;

test::KeyboardDef DemoKeyboard(const LabelFaces& labelFace);

} // namespace tavi::demo
