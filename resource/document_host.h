#pragma once
// What the document needs from the program around it: questions, messages,
// the summary for the programming page, the port text of the status bar and
// the view's rebuild after a reload. The app implements it; tests fake it.

#include <string>

#include "resource/resource_format.h"

namespace tavi {

class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    // The memory-cache question for a large resource data area: true = keep it in memory.
    virtual bool AskUseMemoryCache() = 0;
    // A question with "Yes" and "No" buttons: true = "Yes".
    virtual bool AskYesNo(const std::string& text) = 0;
    // An information box with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // Hands the document's summary to the control panel (also tells it the document changed).
    virtual void ShowResourceSummary(const ResourceSummary& summary) = 0;
    // Pane 2 of the status bar.
    virtual void SetPortStatusText(const std::string& text) = 0;
    // The active view's initial update, after a reload.
    virtual void RunInitialUpdate() = 0;
};

} // namespace tavi
