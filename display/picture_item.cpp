/*
 * Looks up picture items of the open document and reads their bytes. The bytes go either into a
 * vector sized for each read or into the reused item block. The target is emptied on any failure.
 */
#include "display/picture_item.h"

#include <new>

#include "resource/simulate_doc.h"

namespace tavi {

const ResourceItemEntry* FindItem(const CTavi_SimulateDoc* doc, uint16_t index)
{
    // Both the stated item count and the table's real size are checked, so a count above the
    // table's size cannot index past it.
    if (!doc || index >= doc->ItemCount() || index >= doc->Items().size())
        return nullptr;
    return &doc->Items()[index];
}

bool ReadItemBytes(const CTavi_SimulateDoc& doc, const ResourceItemEntry& entry, std::vector<uint8_t>& bytes)
{
    try {
        // A failed allocation gives false instead of throwing.
        bytes.assign(entry.length, 0);
    } catch (const std::bad_alloc&) {
        bytes = {};
        return false;
    }
    if (doc.ReadResourceData(entry.offset, bytes))
        return true;
    bytes = {};
    return false;
}

bool ReadItemBytes(const CTavi_SimulateDoc& doc, const ResourceItemEntry& entry, ItemBuffer& bytes)
{
    if (PngFit(bytes, entry.length) && doc.ReadResourceData(entry.offset, bytes))
        return true;
    bytes.clear();
    return false;
}

} // namespace tavi
