#pragma once
// Shared pieces of the font and text tests: a document opened from a .tvr
// built in code (with a font library beside it when asked), a screen whose
// driver reads that document, a fake glyph engine, and text helpers.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "display/glyph_engine.h"
#include "platform/file_util.h"
#include "resource/document_host.h"
#include "resource/simulate_doc.h"
#include "tests/display/driver_test_screen.h"
#include "tests/support/quiet_document_host.h"
#include "writers/tvr_writer.h"

namespace tavi::test {

// A .tvr in a scratch folder of its own, opened as a document.
class FontDoc {
public:
    FontDoc()
    {
        std::string pattern = TemporaryFolder() + "/tavi_font_XXXXXX";
        if (::mkdtemp(pattern.data()))
            folder_ = pattern + "/";
        doc_ = std::make_unique<CTavi_SimulateDoc>(Edition::English, DocumentPaths{folder_ + "prog/", folder_},
                                                   &host_);
    }
    ~FontDoc()
    {
        doc_.reset();
        std::error_code ec;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ec);
    }
    FontDoc(const FontDoc&) = delete;
    FontDoc& operator=(const FontDoc&) = delete;

    // A font library beside the file: the font (a copy of fontFile, or a
    // stand-in when empty) and the GBK code-page map.
    void AddFontLibrary(const std::string& fontFile = {}, const std::string& name = "font.ttf",
                        const std::string& map = "oem2uni936.hex")
    {
        std::filesystem::create_directories(folder_ + "SysFontLib/charmap");
        std::ofstream(folder_ + "SysFontLib/charmap/" + map) << "map";
        if (fontFile.empty())
            std::ofstream(folder_ + "SysFontLib/" + name) << "font";
        else
            std::filesystem::copy_file(fontFile, folder_ + "SysFontLib/" + name);
    }

    bool Open(const TvrWriter& writer)
    {
        const std::string path = folder_ + "res.tvr";
        return !folder_.empty() && writer.WriteTo(path) && doc_->OnOpenDocument(path);
    }
    const CTavi_SimulateDoc& doc() const { return *doc_; }
    const std::string& folder() const { return folder_; }

private:
    QuietDocumentHost host_;
    std::string folder_;
    std::unique_ptr<CTavi_SimulateDoc> doc_;
};

// Hands the document to the screen's driver the way the view does: set it,
// reset, then attach and allocate the buffers again (cleared to black).
inline void UseDocument(TestScreen& screen, const CTavi_SimulateDoc& doc)
{
    screen.driver.SetDocument(&doc);
    screen.driver.ResetForDocument();
    screen.driver.AttachScreen(screen.width, screen.height, screen.main);
    screen.driver.AllocBackupBuffer();
    screen.driver.AllocLayerBuffers();
    for (FrameBufferId id : {kBufferMain, kBufferOldPage, kBufferNewPage, kBufferTextBack, kBufferBackup})
        std::fill(screen.Bytes(id).begin(), screen.Bytes(id).end(), uint8_t{0});
}

// Text bytes of a string (which may hold GBK bytes written as "\xB0\xA1").
inline std::span<const uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A glyph engine that renders from a table: each character a solid block of
// one coverage value, with the bearings given.
class FakeGlyphEngine final : public GlyphEngine {
public:
    struct Glyph {
        uint32_t width = 0;
        uint32_t rows = 0;
        int32_t left = 0;
        int32_t top = 0;
        uint8_t coverage = 255;
    };
    std::map<char16_t, Glyph> glyphs;
    GlyphSizeMetrics metrics{20 * 64, 16 * 64, -4 * 64};
    uint8_t openResult = kFontOpened;
    std::vector<std::string> opened;
    std::vector<std::pair<uint16_t, uint16_t>> sizes;
    int closes = 0;

    uint8_t Open(const std::string& path) override
    {
        opened.push_back(path);
        return openResult;
    }
    void Close() override { ++closes; }
    bool SetPixelSize(uint16_t w, uint16_t h) override
    {
        sizes.emplace_back(w, h);
        return true;
    }
    GlyphSizeMetrics SizeMetrics() const override { return metrics; }
    bool RenderChar(char16_t code, RenderedGlyph& out) override
    {
        const auto it = glyphs.find(code);
        if (it == glyphs.end())
            return false;
        out.width = it->second.width;
        out.rows = it->second.rows;
        out.left = it->second.left;
        out.top = it->second.top;
        out.coverage.assign(size_t{out.width} * out.rows, it->second.coverage);
        return true;
    }
};

} // namespace tavi::test
