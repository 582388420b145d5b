/*
 * Adapts CTavi_SimulateDoc to the AppDocument interface. It owns the document, builds it from the
 * edition, paths and host, and forwards new, open and reload to it.
 */
#pragma once
// Joins the document to the application object.

#include "app/app_document.h"
#include "resource/simulate_doc.h"

namespace tavi {

class SimulateDocAdapter : public AppDocument {
public:
    SimulateDocAdapter(Edition edition, DocumentPaths paths, DocumentHost* host) : doc_(edition, std::move(paths), host)
    {
    }

    bool OnNewDocument() override { return doc_.OnNewDocument(); }
    bool OnOpenDocument(const std::string& path) override { return doc_.OnOpenDocument(path); }
    bool ReloadFromDisk(const std::string& path) override { return doc_.ReloadFromDisk(path); }
    std::string LastFailureText() const override
    {
        // The last load error is turned into the edition's description. A null description becomes
        // an empty string, which OpenFailedText treats as no reason to show.
        const char* text = DescribeLoadError(doc_.LastLoadError(), doc_.GetEdition());
        return text ? text : "";
    }

    CTavi_SimulateDoc& Document() { return doc_; }

private:
    CTavi_SimulateDoc doc_;
};

} // namespace tavi
