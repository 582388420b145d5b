#pragma once
// A small screen whose driver reads a document built from picture items.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/display/driver_test_screen.h"
#include "tests/support/picture_doc.h"
#include "writers/picture_items.h"
#include "writers/tvr_writer.h"

namespace tavi::test {

class PictureScreen : public TestScreen {
public:
    PictureScreen(uint16_t w, uint16_t h) : TestScreen(w, h) {}

    // Opens a document of these items and hands it to the driver.
    void Load(std::vector<TvrItem> items)
    {
        TvrWriter writer;
        for (auto& item : items)
            writer.AddItem(std::move(item));
        ASSERT_TRUE(file.Open(writer));
        driver.SetDocument(&file.doc());
    }

    PictureDoc file;
};

// Widened RGB565 colours as the frame buffer stores them.
inline constexpr Rgb kRed{0, 0, 248};
inline constexpr Rgb kGreen{0, 252, 0};
inline constexpr Rgb kBlue{248, 0, 0};
inline constexpr Rgb kWhite{248, 252, 248};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kGrey{50, 60, 70};

} // namespace tavi::test
