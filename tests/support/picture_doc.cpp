/*
 * Makes a scratch folder of its own and opens a document with both paths set to it, using a
 * QuietDocumentHost. On destruction it removes the folder with every file in it.
 */
#include "tests/support/picture_doc.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/file_util.h"
#include "tests/support/quiet_document_host.h"

namespace tavi::test {

PictureDoc::PictureDoc() : host_(std::make_unique<QuietDocumentHost>())
{
    std::string pattern = TemporaryFolder() + "/tavi_pic_XXXXXX";
    // mkdtemp fills in the XXXXXX in place; if it fails, folder_ stays empty and Open returns
    // false.
    if (::mkdtemp(pattern.data()))
        folder_ = pattern + "/";
    doc_ = std::make_unique<CTavi_SimulateDoc>(Edition::English, DocumentPaths{folder_, folder_}, host_.get());
}

PictureDoc::~PictureDoc()
{
    // The document is destroyed before its folder is removed.
    doc_.reset();
    std::error_code ec;
    if (!folder_.empty())
        std::filesystem::remove_all(folder_, ec);
}

bool PictureDoc::Open(const TvrWriter& writer)
{
    const std::string path = folder_ + "res.tvr";
    return !folder_.empty() && writer.WriteTo(path) && doc_->OnOpenDocument(path);
}

bool PictureDoc::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    std::ofstream file(folder_ + name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Returns false when the file could not be opened or the write failed.
    return bool(file);
}

} // namespace tavi::test
