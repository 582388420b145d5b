#pragma once
// Picture items of the open document: the table entry and the item's bytes,
// read per use into a block that the drawing operation owns.

#include <cstdint>
#include <vector>

#include "resource/resource_format.h"

namespace tavi {

class CTavi_SimulateDoc;

// The entry of item `index`, or none when there is no document or the index
// is not below the item count.
const ResourceItemEntry* FindItem(const CTavi_SimulateDoc* doc, uint16_t index);

// The item's data; false (and nothing kept) when it cannot be read.
bool ReadItemBytes(const CTavi_SimulateDoc& doc, const ResourceItemEntry& entry, std::vector<uint8_t>& bytes);

} // namespace tavi
