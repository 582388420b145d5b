#pragma once
// Picture items of the open document: the table entry and the item's bytes,
// read per use into a block that the drawing operation owns, or into the
// picture drawer's block that stays warm from one item to the next.

#include <cstdint>
#include <vector>

#include "display/png/png_arena.h"
#include "resource/resource_format.h"

namespace tavi {

class CTavi_SimulateDoc;

// The entry of item `index`, or none when there is no document or the index
// is not below the item count.
const ResourceItemEntry* FindItem(const CTavi_SimulateDoc* doc, uint16_t index);

// The item's data; false (and nothing kept) when it cannot be read.
bool ReadItemBytes(const CTavi_SimulateDoc& doc, const ResourceItemEntry& entry, std::vector<uint8_t>& bytes);
// The same into a block whose memory is reused and never cleared first: the
// read writes every byte (zeros when it fails).
using ItemBuffer = PngBytes;
bool ReadItemBytes(const CTavi_SimulateDoc& doc, const ResourceItemEntry& entry, ItemBuffer& bytes);

} // namespace tavi
