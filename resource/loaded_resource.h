#pragma once
// Everything one load of a resource file yields. A load fills a fresh one and
// the document takes it only when the whole load succeeded.

#include <cstdint>
#include <vector>

#include "resource/item_data_store.h"
#include "resource/resource_format.h"

namespace tavi {

struct LoadedResource {
    ResourceFileHeader header;
    uint16_t codePage = 0;   // 0 and 0xFFFF mean none
    uint8_t printFlag = 1;
    std::vector<ResourceItemEntry> items;
    std::vector<GuiPageEntry> pages;
    std::vector<uint8_t> pageData;  // the page data area as read
    ItemDataStore itemData;
    uint64_t fileLength = 0;
    int64_t modificationTime = 0;
};

} // namespace tavi
