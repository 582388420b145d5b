// The text, cursor and print-area state for a newly loaded document: no
// bitmap fonts, default modes, and the vector font that the document names.
#include "display/text_drawer.h"
#include "resource/simulate_doc.h"

namespace tavi {

// The colours, the vector sizes and the vector switch are kept.
void TextDrawer::ResetForDocument()
{
    cursor_ = TextCursor{};
    text_.ascii = BitmapFontState{};
    text_.gb2312 = BitmapFontState{};
    text_.asciiKind = AsciiFontKind::Resource;
    text_.charFlags = 0;
    text_.align = kAlignCentre;
    asciiGlyphHeight_ = 16;
    gb2312GlyphHeight_ = 16;
    lastExtent_ = TextExtent{};
    OpenDocumentVectorFont();
    ResetPrintArea();
}

void TextDrawer::OpenDocumentVectorFont()
{
    vectorFont_.Close();
    if (doc_ == nullptr || doc_->CodePage() == 0 || doc_->CodePage() == 0xFFFF)
        return;
    switch (doc_->VectorFontLib()) {
    case VectorFontLibState::ProgramFolder: vectorFont_.Open(doc_->ProgramFolder(), doc_->FontFileInUse()); break;
    case VectorFontLibState::ResourceFolder: vectorFont_.Open(doc_->FontLibFolder(), doc_->FontFileInUse()); break;
    default: break;
    }
}

} // namespace tavi
