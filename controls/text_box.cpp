#include "controls/text_box.h"

#include <algorithm>

namespace tavi {
namespace {

// One axis: start and length, inset on both sides unless the side is too short.
void InsetAxis(int64_t from, int64_t to, int64_t inset, uint16_t& start, uint16_t& length)
{
    int64_t size = to - from;
    bool shrink = size > 2 * inset;
    start = uint16_t(std::clamp<int64_t>(from + (shrink ? inset : 0), 0, 0xFFFF));
    length = uint16_t(std::clamp<int64_t>(size - (shrink ? 2 * inset : 0), 0, 0xFFFF));
}

} // namespace

TextBox InsetTextBox(const CTavi_BodyGlo& body, uint8_t inset)
{
    TextBox box;
    InsetAxis(body.X0, body.X1, inset, box.x, box.width);
    InsetAxis(body.Y0, body.Y1, inset, box.y, box.height);
    return box;
}

} // namespace tavi
