// The number keypad at 800 x 480: opening it beside a box (saving the
// pixels it covers, drawing its 244 x 224 RGB565 picture) and closing it
// (parse and restore), and one key tap that inverts the key twice and draws
// the typed text.

#include <benchmark/benchmark.h>

#include "controls/number_keypad/number_keypad.h"
#include "tests/display/driver_test_screen.h"
#include "tests/support/picture_doc.h"
#include "writers/records/number_keypad_item.h"

namespace {

using namespace tavi;
using namespace tavi::test;

struct Rig {
    Rig() : screen(800, 480)
    {
        writer.AddItem(NumberKeypadItem(LabelledKeypad(56, 40, 0x39E7, 0xBDF7, 0x0000)));
        doc.Open(writer);
        screen.driver.SetDocument(&doc.doc());
        screen.driver.FillRect565(0, 0, 799, 479, 0x1082);
        keypad.Load(0xF001, 0, 3);
    }
    TvrWriter writer;
    PictureDoc doc;
    TestScreen screen;
    CTavi_NumberInputBox keypad{screen.driver};
};

void BM_OpenAndClose(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        rig.keypad.OpenAt(1, 700, 400); // flush with the bottom-right corner
        rig.keypad.Close();
        benchmark::DoNotOptimize(rig.screen.main.data());
    }
}
BENCHMARK(BM_OpenAndClose)->Unit(benchmark::kMicrosecond);

void BM_KeyTap(benchmark::State& state)
{
    Rig rig;
    rig.keypad.OpenAt(1, 100, 100);
    const KeypadKey& seven = rig.keypad.Keys[0];
    const uint16_t x = uint16_t(seven.left + 5), y = uint16_t(seven.top + 5);
    for (auto _ : state) {
        if (rig.keypad.Input.length == kKeypadMaxChars)
            rig.keypad.Input = KeypadText();
        rig.keypad.OnTouch(2, x, y);
        benchmark::DoNotOptimize(rig.keypad.OnTouch(1, x, y));
    }
}
BENCHMARK(BM_KeyTap)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
