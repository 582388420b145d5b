/*
 * Builds a soft keyboard resource item of type 0xE2. It first gathers the key lists of pages 0-5.
 * It then appends the base picture and the pictures of the present pages in block order, noting
 * each page picture's offset. It then writes a header padded to 161 bytes that points to them. The
 * item data is that header, then the keys, then the pictures.
 */
#include "writers/records/soft_keyboard_item.h"

#include "writers/picture_items.h"

namespace tavi::test {
namespace {

constexpr size_t kHeaderSize = 161;
constexpr uint8_t kRgb565 = 16;
// Blocks follow this order, so page 4's entry and picture come before page 3's.
constexpr std::array<uint8_t, 6> kBlockPage = {0, 1, 2, 4, 3, 5};

void PutRect(std::vector<uint8_t>& out, const std::array<uint16_t, 4>& r)
{
    for (uint16_t v : r)
        PutU16Le(out, v);
}

// Nine bytes per key: the code, then left, top, right and bottom as words.
void PutKey(std::vector<uint8_t>& out, const KeyDef& k)
{
    out.push_back(k.code);
    PutRect(out, {k.left, k.top, k.right, k.bottom});
}

// The drawn pixels, or a solid picture when none were drawn.
std::vector<uint8_t> PictureBytes(uint16_t w, uint16_t h, const std::vector<uint16_t>& drawn, uint16_t color)
{
    if (!drawn.empty())
        return Rgb565Bytes(drawn);
    std::vector<uint8_t> out;
    // The 32-bit product keeps width x height from overflowing; 300 x 160 gives 48000 pixels.
    for (uint32_t i = 0; i < uint32_t(w) * h; ++i)
        PutU16Le(out, color);
    return out;
}

} // namespace

TvrItem SoftKeyboardItem(const KeyboardDef& def)
{
    std::vector<uint8_t> keys;
    // Keys are gathered in page-number order, 0 to 5, and absent pages are skipped.
    for (const auto& page : def.pages)
        if (page)
            for (const KeyDef& k : page->keys)
                PutKey(keys, k);
    std::vector<uint8_t> pictures = PictureBytes(def.width, def.height, def.basePicture, def.baseColor);
    // Pictures start right after the header and keys. For example, 8 keys of 9 bytes put them at
    // 161 + 72 = 233.
    uint32_t base = uint32_t(kHeaderSize + keys.size());
    std::array<uint32_t, 6> pageOffset{};
    for (uint8_t page : kBlockPage) {
        if (!def.pages[page])
            continue;
        // The offset counts from the start of the item data, including the base picture before it.
        pageOffset[page] = base + uint32_t(pictures.size());
        const KeyPageDef& p = *def.pages[page];
        auto picture = PictureBytes(p.width, p.height, p.picture, p.color);
        pictures.insert(pictures.end(), picture.begin(), picture.end());
    }

    // The header opens with a zero byte, then the pictures' start offset.
    std::vector<uint8_t> h{0};
    PutU32Le(h, base);
    h.insert(h.end(), 4, 0);
    h.push_back(kRgb565);
    PutU16Le(h, def.width);
    PutU16Le(h, def.height);
    h.push_back(0);
    PutRect(h, {0, 0, 0, 0});
    h.push_back(0);
    PutRect(h, def.editLine);
    PutU16Le(h, def.editBackground);
    h.push_back(0);
    PutRect(h, def.candidateLine);
    PutU16Le(h, def.candidateBackground);
    PutKey(h, def.paging[0]);
    PutKey(h, def.paging[1]);
    PutU16Le(h, def.originX);
    PutU16Le(h, def.originY);
    // Each page entry is 14 bytes: the picture offset (0xFFFFFFFF when the page is absent), four
    // zeros, width, height, the key count cut to 8 bits, and the format.
    for (uint8_t page : kBlockPage) {
        const auto& p = def.pages[page];
        PutU32Le(h, p ? pageOffset[page] : 0xFFFFFFFF);
        h.insert(h.end(), 4, 0);
        PutU16Le(h, p ? p->width : 0);
        PutU16Le(h, p ? p->height : 0);
        h.push_back(p ? uint8_t(p->keys.size()) : 0);
        h.push_back(kRgb565);
    }
    // The fields written come to 151 bytes, so ten zero bytes pad the header out to 161.
    h.resize(kHeaderSize, 0);

    TvrItem item{0xE2, def.width, def.height, 0, h};
    item.data.insert(item.data.end(), keys.begin(), keys.end());
    item.data.insert(item.data.end(), pictures.begin(), pictures.end());
    return item;
}

} // namespace tavi::test
