#pragma once
// What the application object needs of the document: new, open, reload and
// the reason of the last failure. An adapter joins it to CTavi_SimulateDoc;
// the tests fake it.

#include <string>

namespace tavi {

class AppDocument {
public:
    virtual ~AppDocument() = default;

    virtual bool OnNewDocument() = 0;
    // Reads the file; on failure the previous file stays in place.
    virtual bool OnOpenDocument(const std::string& path) = 0;
    // Reads the file again (empty = the current one) and rebuilds the view.
    virtual bool ReloadFromDisk(const std::string& path) = 0;
    // Why the last open or reload failed, for the message; empty when unknown.
    virtual std::string LastFailureText() const = 0;
};

} // namespace tavi
