// The document's vector-font library lookup, and the offer to copy the
// program's library beside the resource file.
#include "platform/file_util.h"
#include "platform/folder_util.h"
#include "resource/document_texts.h"
#include "resource/simulate_doc.h"
#include "resource/vector_font_lib.h"

namespace tavi {

bool CTavi_SimulateDoc::FindVectorFontFiles(const std::string& folder)
{
    auto font = FirstFontFile(folder);
    if (!font)
        return true;
    fontFileFound_ = *font;
    auto map = CodePageMapFile(CodePage());
    return !(map && PathExists(folder + *map));
}

void CTavi_SimulateDoc::LookUpVectorFontLib(const std::string& fileFolder)
{
    fontLibFolder_ = fileFolder;
    if (!FindVectorFontFiles(fontLibFolder_)) {
        fontFileInUse_ = fontFileFound_;
        vectorFontLibState_ = VectorFontLibState::ResourceFolder;
        return;
    }
    Tell(kNoFontLibBesideFile);
    vectorFontLibState_ = VectorFontLibState::None;
    PrepareVectorFontLib(1);
}

bool CTavi_SimulateDoc::PrepareVectorFontLib([[maybe_unused]] int flag)
{
    programFolder_ = WithTrailingSlash(paths_.programFolder);
    if (ResMode() >= uint8_t(ResourceMode::CSeries) && CodePage() != 0) {
        if (FindVectorFontFiles(programFolder_)) {
            Tell(kNoFontLibBesideProgram);
            vectorFontLibState_ = VectorFontLibState::None;
            return true;
        }
        fontFileInUse_ = fontFileFound_;
        vectorFontLibState_ = VectorFontLibState::ProgramFolder;
    }
    if (vectorFontLibState_ == VectorFontLibState::ProgramFolder && host_ &&
        host_->AskYesNo(Pick(edition_, kAskCopyFontLib)))
        CopyLibraryBesideFile();
    return false;
}

// The library counts as beside the file only when the copy went through and
// the lookup there now finds it; otherwise the program's library stays in use.
void CTavi_SimulateDoc::CopyLibraryBesideFile()
{
    std::string libName(kFontLibFolder);
    libName.pop_back();
    std::string inUse = fontFileInUse_;
    bool copied = CopyFolderTree(programFolder_ + libName, fontLibFolder_ + libName);
    if (copied && !FindVectorFontFiles(fontLibFolder_)) {
        fontFileInUse_ = fontFileFound_;
        vectorFontLibState_ = VectorFontLibState::ResourceFolder;
        return;
    }
    fontFileInUse_ = inUse;
    Tell(kFontLibCopyFailed);
}

void CTavi_SimulateDoc::Tell(const EditionText& text)
{
    if (host_)
        host_->ShowMessage(Pick(edition_, text));
}

} // namespace tavi
