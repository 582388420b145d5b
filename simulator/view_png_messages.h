#pragma once
// The PNG decoder's failure messages as the view's message boxes: each failed
// picture load shows its one message.

#include <string>
#include <string_view>

#include "display/png/png_image.h"
#include "simulator/view_dialogs.h"

namespace tavi {

class ViewPngMessages final : public PngMessageSink {
public:
    explicit ViewPngMessages(ViewDialogs& host) : host_(host) {}
    void ShowPngMessage(std::string_view text) override { host_.ShowMessage(std::string(text)); }

private:
    ViewDialogs& host_;
};

} // namespace tavi
