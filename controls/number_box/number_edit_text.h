#pragma once
// The text rules of a number box's key edit, apart from its drawing: how one
// key changes the edit text and the caret in number-key mode (digits typed at
// an insertion point) and in spin mode (the character under the caret
// stepped). The edit text never grows beyond 9 characters by keys.

#include <cstdint>
#include <string>

namespace tavi {

struct NumberEditRules {
    uint8_t kind = 0;     // Format & 0x7F
    uint8_t decimals = 0; // digits after the point (2, 3, 5), digit count (4)
    int32_t min = 0;
    uint32_t max = 0;
};

enum class EditStep : uint8_t {
    Refused,   // nothing changed
    Redraw,    // the text or the caret changed: redraw the edit
    MovedOnly, // the caret moved; no redraw (the next blink shows it)
};

// Number-key mode; caret 255 = the whole text selected (a typed character replaces it).
EditStep TypeNumberKey(std::string& text, uint8_t& caret, uint8_t key, const NumberEditRules& rules);
// Spin mode; caret indexes a character of a non-empty text.
EditStep SpinNumberKey(std::string& text, uint8_t& caret, uint8_t key, const NumberEditRules& rules);

// The number a committed text stands for: blanks dropped, "0" before a bare point.
std::string NumberCommitText(const std::string& text);

} // namespace tavi
