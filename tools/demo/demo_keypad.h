#pragma once
// The demo's number keypad (item type 0xE1): 15 keys, the most the module
// keeps: the value box with the close key X beside it, then 7 8 9 and
// backspace, 4 5 6 -, 1 2 3 ., and a wide 0 and OK. (Clear is left out: the
// keypad's 16 codes do not fit in 15 keys, and backspace does its work.)

#include "tools/demo/demo_canvas.h"
#include "writers/records/number_keypad_item.h"

namespace tavi::demo {

test::NumberKeypadDef DemoKeypad(const LabelFaces& labelFace);

} // namespace tavi::demo
