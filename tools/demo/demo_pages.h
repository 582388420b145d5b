#pragma once
// The pages of the demo file, one function each, and what they share: the
// items they draw or load and whether the file is worked by touch or by keys
// (the hints that tell the user what to do differ).

#include <array>
#include <cstdint>
#include <string_view>

#include "writers/tvr_writer.h"
#include "tools/demo/demo_elements.h"

namespace tavi::demo {

enum class DemoInput { Touch, Keys };

struct ButtonPictures {
    uint16_t up = 0, down = 0, off = 0, on = 0, pressedScreen = 0;
};

// The resource items of the file, by what they are.
struct DemoItems {
    uint16_t background = 0, palette256 = 0, rgb565 = 0, runLength = 0, png = 0, palette16 = 0, jpeg = 0;
    uint16_t chineseFont = 0xFFFF; // the GB2312 bitmap font
    uint16_t keypad = 0, keyboard = 0;
    ButtonPictures buttons;
    uint16_t spinnerFirst = 0, spinnerLast = 0;
    uint16_t dialFace = 0, bgraNeedle = 0, rgbNeedle = 0;
    uint16_t sliderTrack = 0, sliderFill = 0; // as long as the picture slider with a thumb
};

struct DemoContext {
    DemoInput input = DemoInput::Touch;
    DemoItems items;

    bool ByTouch() const { return input == DemoInput::Touch; }
    // The hint for the file's way of input.
    std::string_view Pick(std::string_view touch, std::string_view keys) const { return ByTouch() ? touch : keys; }
};

// Page colours that pictures blend into at their edges.
constexpr uint32_t kAnimationPageRgb = 0x102030;
constexpr uint32_t kButtonsPageRgb = 0x202020;

// GBK texts the pages show.
constexpr std::array<uint8_t, 4> kGbkChinese = {0xD6, 0xD0, 0xCE, 0xC4};     // 中文
constexpr std::array<uint8_t, 8> kGbkChineseFont = {0xD6, 0xD0, 0xCE, 0xC4, // 中文字库
                                                    0xD7, 0xD6, 0xBF, 0xE2};

// ---- Shared parts

// A page of one subject: filled with color, its title at the top.
test::TvrPage ControlPage(std::string_view title, uint16_t color);
// A line under the title that says what the page shows.
void Subtitle(test::TvrPage& page, std::string_view text);
// Lines of hint text from (x, y) down, 16 pixels apart, in the current font.
void Hint(test::TvrPage& page, uint16_t x, uint16_t y, uint16_t w, std::initializer_list<std::string_view> lines,
          uint16_t pitch = 18);
// "Back" (the page before in the history) and "Next" (page next) at the
// bottom right; the action records go last, after every drawing element.
void AddNavigation(test::TvrPage& page, uint16_t index, uint16_t next);

// ---- The pages, in file order

test::TvrPage StartPage(const DemoContext& demo);
test::TvrPage TransitionPage(const DemoContext& demo, uint8_t effect, uint8_t parameter, uint16_t color, std::string_view title);
test::TvrPage ClockPage(const DemoContext& demo);
test::TvrPage ProgressBarPage(const DemoContext& demo);
test::TvrPage SliderPage(const DemoContext& demo);
test::TvrPage ButtonsPage(const DemoContext& demo);
test::TvrPage NumberBoxPage(const DemoContext& demo);
test::TvrPage NumberKeypadPage(const DemoContext& demo);
test::TvrPage DialPage(const DemoContext& demo);
test::TvrPage QrPage(const DemoContext& demo);
test::TvrPage AnimationPage(const DemoContext& demo);
test::TvrPage StringBoxPage(const DemoContext& demo);
test::TvrPage DropDownListPage(const DemoContext& demo);

} // namespace tavi::demo
