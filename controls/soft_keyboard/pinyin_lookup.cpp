/*
 * Finds a pinyin table entry for typed letters by scanning the table in order and measuring each
 * syllable's common beginning with the letters.
 */
#include "controls/soft_keyboard/pinyin_lookup.h"

namespace tavi {
namespace {

size_t CommonBeginning(std::string_view a, std::string_view b)
{
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

} // namespace

const PinyinEntry* LookupPinyin(std::string_view letters)
{
    if (letters.empty())
        return nullptr;
    const PinyinEntry* best = nullptr;
    size_t bestLength = 0;
    for (const PinyinEntry& entry : PinyinTable()) {
        size_t common = CommonBeginning(letters, entry.syllable);
        if (common == letters.size())
            return &entry;
        if (common > bestLength)
            best = &entry, bestLength = common;
    }
    // For "zx", which shares only "z" with the best syllable, the one-letter-short rule gives
    // nothing.
    if (!best || bestLength + 1 == letters.size())
        return nullptr;
    return best;
}

} // namespace tavi
