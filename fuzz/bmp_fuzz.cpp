// The BMP reader on arbitrary files: headers analysed, pixels converted and
// the module picture drawn into a small screen.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "display/bmp_file.h"
#include "display/frame_canvas.h"
#include "display/module_picture.h"
#include "display/picture_blit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tavi;
    const std::span<const uint8_t> file(data, size);
    BmpLayout layout;
    if (AnalyseBmp(file, layout) != kPictureDrawn)
        return 0;
    const ModulePicture picture = ConvertBmp(file, layout);
    std::vector<uint8_t> screen(FrameBytes(64, 48));
    const FrameCanvas cv{screen, 64, 48, FrameStride(64)};
    BlitModulePicture(cv, picture.View(), 3, 2, TopLeftColor(picture.View()));
    return 0;
}
