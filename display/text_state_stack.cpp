// One saved level of the text state, around a control's own text.
#include "display/text_drawer.h"

namespace tavi {

void TextDrawer::PushTextState()
{
    savedText_ = SavedTextState{text_.gb2312.id, text_.ascii.id, text_.color,      text_.charFlags, text_.align,
                                text_.background, text_.vectorOn, text_.vectorWidth, vectorHeight_};
}

// The fonts are selected again (a picture-digit run with its saved last
// picture), then the modes and the colour field are set back as saved.
void TextDrawer::PopTextState()
{
    const SavedTextState s = savedText_;
    const auto restoreModes = [this, &s] {
        text_.charFlags = s.charFlags;
        text_.align = s.align;
        text_.background = s.background;
    };
    restoreModes();
    if (s.vectorOn) {
        SelectVectorFont(s.vectorWidth, s.vectorHeight);
    } else {
        SetFont(s.ascii, static_cast<uint16_t>(s.color));
        SetFont(s.gb2312, 0);
    }
    restoreModes();
    text_.color = s.color;
}

} // namespace tavi
