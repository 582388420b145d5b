// The soft keyboard's edit line (the text with its cursor) and candidate line
// (the typed pinyin and the candidates that a tap inserts).

#include <algorithm>

#include "controls/soft_keyboard/soft_keyboard.h"
#include "display/back_bmp_driver.h"

namespace tavi {
namespace {

constexpr uint8_t kLeftCentred = 0x10;
constexpr uint16_t kMaxShownBytes = 129;
constexpr uint16_t kMaxPinyinShown = 8;
// A slot's rectangle around its character's left edge.
constexpr uint16_t kSlotBefore = 5;
// With kSlotBefore, a slot spans from 5 pixels left of its candidate to 13 pixels right of it, 19
// pixels in all, clamped at 0 on the left.
constexpr uint16_t kSlotAfter = 13;

bool IsPassword(uint8_t type)
{
    // Input types 4 and 5 show every byte as a star, and MoveCursor then counts every byte as one
    // narrow character.
    return type == 4 || type == 5;
}

} // namespace

void CTavi_StringInputBox::RedrawEditLine()
{
    // The cursor is hidden while the line is redrawn, and MoveCursor shows it again at the end; an
    // empty line leaves it hidden.
    driver_->EnableTextCursor(0);
    if (EditLine.Empty())
        return;
    SelectEditFonts();
    uint16_t x = uint16_t(Left + EditLine.left), y = uint16_t(Top + EditLine.top);
    driver_->FillRect565(x, y, uint16_t(x + EditLine.width - 1), uint16_t(y + EditLine.height - 1),
                         EditLine.background);
    // Stars go into this copy only, so EditText keeps the real bytes.
    std::vector<uint8_t> shown(EditText.begin(), EditText.begin() + GetLength());
    if (IsPassword(InputType))
        std::fill(shown.begin(), shown.end(), uint8_t('*'));
    if (EditVectorSize != 0)
        driver_->DrawTextVector(x, y, EditLine.width, EditLine.height, kMaxShownBytes, shown, kLeftCentred,
                                EditAdvances);
    else
        driver_->DrawTextInBox(x, y, EditLine.width, EditLine.height, kMaxShownBytes, shown, kLeftCentred);
    MoveCursor();
}

// Behind the characters before the caret, centred in the line's height.
void CTavi_StringInputBox::MoveCursor()
{
    if (EditLine.Empty())
        return;
    SelectEditFonts();
    uint32_t x = uint32_t(Left) + EditLine.left;
    size_t character = 0;
    // Walks the bytes before Caret, where a byte above 0x80 starts a two-byte GBK character; with
    // a vector font each character adds its own advance. For "a" followed by one GBK pair and
    // Caret 3, x grows by two advances.
    for (size_t i = 0; i < Caret; ++character) {
        bool pair = EditText[i] > 0x80 && !IsPassword(InputType);
        if (EditVectorSize != 0)
            x += EditAdvances[std::min(character, EditAdvances.size() - 1)];
        else
            x += pair ? driver_->Gb2312CharWidth() : driver_->FontCharWidth();
        i += pair ? 2 : 1;
    }
    uint16_t height = EditVectorSize != 0 ? EditVectorSize
                                          : std::max(driver_->FontCharHeight(), driver_->Gb2312CharHeight());
    uint32_t y = uint32_t(Top) + EditLine.top;
    if (height < EditLine.height)
        y += (EditLine.height - height) / 2;
    driver_->MoveTextCursor(uint16_t(std::min<uint32_t>(x, 0xFFFF)), uint16_t(std::min<uint32_t>(y, 0xFFFF)));
}

void CTavi_StringInputBox::RedrawCandidateLine()
{
    // Cleared first so that FindCandidate finds no slot on an empty line.
    Slots = {};
    if (CandidateLine.Empty())
        return;
    SelectCandidateFonts();
    uint16_t x = uint16_t(Left + CandidateLine.left), y = uint16_t(Top + CandidateLine.top);
    uint16_t bottom = uint16_t(y + CandidateLine.height - 1);
    driver_->FillRect565(x, y, uint16_t(x + CandidateLine.width - 1), bottom, CandidateLine.background);
    std::span<const uint8_t> letters(reinterpret_cast<const uint8_t*>(Pinyin.data()), Pinyin.size());
    driver_->DrawTextInBox(x, y, PinyinWidth, CandidateLine.height, kMaxPinyinShown, letters, kLeftCentred);
    Slots = {};
    for (size_t i = 0; i < SlotsPerLine && i < kCandidateSlots; ++i) {
        size_t n = size_t(FirstCandidate) + i;
        if (n >= CandidateCount())
            break;
        uint16_t cx = uint16_t(x + PinyinWidth + i * SlotWidth);
        driver_->DrawTextInBox(cx, y, SlotWidth, CandidateLine.height, 2, Candidates.subspan(n * 2, 2),
                               kLeftCentred);
        // Slot codes 128 + i are the candidate keys that ActOnKey maps back to index i, counted
        // from FirstCandidate.
        Slots[i] = {uint8_t(128 + i), uint16_t(cx > kSlotBefore ? cx - kSlotBefore : 0), uint16_t(y + 1),
                    uint16_t(cx + kSlotAfter), uint16_t(bottom - 1)};
    }
}

} // namespace tavi
