#pragma once
// A resource document opened from a .tvr built in code, in a scratch folder
// of its own (removed with everything in it), for the drawing tests.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resource/simulate_doc.h"
#include "writers/tvr_writer.h"

namespace tavi::test {

class PictureDoc {
public:
    PictureDoc();
    ~PictureDoc();
    PictureDoc(const PictureDoc&) = delete;
    PictureDoc& operator=(const PictureDoc&) = delete;

    // Writes the file as "<folder>res.tvr" and opens it; false when that fails.
    bool Open(const TvrWriter& writer);
    const CTavi_SimulateDoc& doc() const { return *doc_; }
    // The scratch folder, ending in '/'.
    const std::string& folder() const { return folder_; }
    bool WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::unique_ptr<DocumentHost> host_;
    std::string folder_;
    std::unique_ptr<CTavi_SimulateDoc> doc_;
};

} // namespace tavi::test
