#pragma once
// The pinyin lookup of the soft keyboard: the typed letters against the
// syllables of the built-in table, in table order.

#include <span>
#include <string_view>

#include "controls/soft_keyboard/pinyin_table.h"

namespace tavi {

// The first entry whose syllable begins with all the letters; failing that,
// the entry sharing the longest beginning with them (the first of equal
// ones), unless that beginning is exactly one letter short: none then, as for
// no letters. In typing, a letter that no syllable continues finds nothing.
const PinyinEntry* LookupPinyin(std::string_view letters);

} // namespace tavi
