#pragma once
// What the fuzz targets share: a view host that shows nothing, a sleeper that
// never waits, a resource file written to a scratch file and opened by a
// document with a quiet host, and a simulation view over such a document.
// The document host is the tests' quiet one (tests/support/quiet_document_host.h,
// a header-only class), so nothing here needs the test framework.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "display/back_bmp_driver.h"
#include "platform/file_util.h"
#include "platform/sleeper.h"
#include "resource/simulate_doc.h"
#include "simulator/simulate_view.h"
#include "simulator/view_host.h"
#include "tests/support/quiet_document_host.h"

namespace tavi::fuzz {

using test::QuietDocumentHost;

// Presents nowhere and logs nowhere; the log can count as shown, so that the
// view also hands what it receives to the log calls.
class QuietViewHost : public ViewHost {
public:
    explicit QuietViewHost(bool logShown = false) : logShown_(logShown) {}
    void PresentFrame(bool) override {}
    bool IsLogShown() const override { return logShown_; }

private:
    bool logShown_;
};

class NoWait : public Sleeper {
public:
    void SleepMs(uint32_t) override {}
};

// The bytes written to a scratch file "<temporary folder>/<prefix>XXXXXX" and
// opened by a document whose folders are the temporary folder; the file is
// removed after the document is gone.
class ScratchDoc {
public:
    ScratchDoc(std::span<const uint8_t> file, const std::string& prefix);
    ScratchDoc(const ScratchDoc&) = delete;
    ScratchDoc& operator=(const ScratchDoc&) = delete;

    // Whether the file was written and the document opened it.
    bool opened() const { return opened_; }
    CTavi_SimulateDoc& doc() { return doc_; }

private:
    std::string folder_;
    TempFile file_;
    QuietDocumentHost host_;
    CTavi_SimulateDoc doc_;
    bool opened_ = false;
};

// A simulation view with a quiet host and no waits, showing the document.
class QuietView {
public:
    explicit QuietView(CTavi_SimulateDoc& doc, ViewOptions options = {}, bool logShown = false);
    QuietView(const QuietView&) = delete;
    QuietView& operator=(const QuietView&) = delete;

    CTavi_SimulateView& view() { return view_; }

private:
    QuietViewHost host_;
    NoWait sleeper_;
    CTavi_SimulateView view_;
};

// A private folder "<temporary folder>/<prefix>XXXXXX/" for a whole run,
// removed with everything in it at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Ends in '/'; empty when the folder could not be made.
    const std::string& path() const { return path_; }
    // Removes everything in the folder.
    void Empty() const;
    // Writes the bytes to path (made with its folders); false on a failure.
    static bool WriteFile(const std::string& path, std::span<const uint8_t> bytes);

private:
    std::string path_;
};

// A display driver over the document's items, drawing into a main buffer of
// its own with the backup and layer buffers allocated.
class QuietScreen {
public:
    QuietScreen(const CTavi_SimulateDoc& doc, uint16_t width, uint16_t height);
    QuietScreen(const QuietScreen&) = delete;
    QuietScreen& operator=(const QuietScreen&) = delete;

    CTavi_BackBMPDriver& driver() { return driver_; }

private:
    std::vector<uint8_t> screen_;
    CTavi_BackBMPDriver driver_;
};

} // namespace tavi::fuzz
