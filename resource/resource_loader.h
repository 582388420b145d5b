#pragma once
// Reads a .tvr file into a fresh LoadedResource: header region, tables, the
// checks every file must pass, the resource data area (in memory, or in a
// private temporary file when it is large and the user does not want it in
// memory) and the page data area.

#include <string>

#include "resource/document_host.h"
#include "resource/loaded_resource.h"
#include "resource/simulate_doc.h"

namespace tavi {

struct LoadRequest {
    std::string path;
    std::string tempFolder;          // where a temporary file for the item data goes
    DocumentHost* host = nullptr;    // asked about the memory cache; none = keep large areas on disk
};

LoadError LoadResourceFile(const LoadRequest& request, LoadedResource& out);

} // namespace tavi
