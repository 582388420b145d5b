#pragma once
// A document host that answers every question the same way and shows nothing,
// for tests, benchmarks and fuzz targets that only need a document.

#include <string>

#include "resource/document_host.h"

namespace tavi::test {

class QuietDocumentHost : public DocumentHost {
public:
    explicit QuietDocumentHost(bool useMemoryCache = true) : useMemoryCache_(useMemoryCache) {}

    bool AskUseMemoryCache() override { return useMemoryCache_; }
    bool AskYesNo(const std::string&) override { return false; }
    void ShowMessage(const std::string&) override {}
    void ShowResourceSummary(const ResourceSummary&) override {}
    void SetPortStatusText(const std::string&) override {}
    void RunInitialUpdate() override {}

private:
    bool useMemoryCache_;
};

} // namespace tavi::test
