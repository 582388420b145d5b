#pragma once
// The document's host in the program: its questions and messages as dialogs
// over the main window, its summary and port text into the main window, and
// the view's rebuild after a reload.

#include "resource/document_host.h"

namespace tavi {

class CMainFrame;

class QtDocumentHost : public DocumentHost {
public:
    explicit QtDocumentHost(CMainFrame& frame) : frame_(frame) {}

    bool AskUseMemoryCache() override;
    bool AskYesNo(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void ShowResourceSummary(const ResourceSummary& summary) override;
    void SetPortStatusText(const std::string& text) override;
    void RunInitialUpdate() override;

private:
    CMainFrame& frame_;
};

} // namespace tavi
