#pragma once
// A small screen for driver tests: the main buffer owned here, the driver's
// own buffers allocated, and pixels read straight from the bytes.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "display/back_bmp_driver.h"

namespace tavi::test {

struct Rgb {
    uint8_t b, g, r;
    bool operator==(const Rgb&) const = default;
    bool operator<(const Rgb& o) const { return std::tie(b, g, r) < std::tie(o.b, o.g, o.r); }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& p)
{
    return os << "(b " << int(p.b) << ", g " << int(p.g) << ", r " << int(p.r) << ")";
}

class TestScreen {
public:
    TestScreen(uint16_t w, uint16_t h, std::unique_ptr<RandomSource> random = nullptr)
        : width(w), height(h), stride(((w * 24u + 31u) / 32u) * 4u), main(stride * h, 0), driver(std::move(random))
    {
        driver.AttachScreen(w, h, main);
        driver.AllocBackupBuffer();
        driver.AllocLayerBuffers();
        for (FrameBufferId id : {kBufferOldPage, kBufferNewPage, kBufferTextBack, kBufferBackup})
            std::fill(Bytes(id).begin(), Bytes(id).end(), uint8_t{0});
    }

    std::span<uint8_t> Bytes(FrameBufferId id) { return id == kBufferMain ? std::span(main) : driver.BufferPixels(id); }

    // Row y = 0 is the top of the screen and the last row in memory.
    size_t Offset(int x, int y) const { return (height - 1 - y) * stride + x * 3; }

    Rgb Px(int x, int y, FrameBufferId id = kBufferMain)
    {
        const uint8_t* p = Bytes(id).data() + Offset(x, y);
        return Rgb{p[0], p[1], p[2]};
    }

    void Set(int x, int y, Rgb c, FrameBufferId id = kBufferMain)
    {
        uint8_t* p = Bytes(id).data() + Offset(x, y);
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
    }

    void Fill(Rgb c, FrameBufferId id = kBufferMain)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Set(x, y, c, id);
    }

    // Fills every byte (padding too) with a pattern that differs from pixel to pixel.
    void Scramble(FrameBufferId id = kBufferMain)
    {
        auto bytes = Bytes(id);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    }

    // One character a pixel: '.' for black, the mapped character for a known
    // colour, '?' for anything else.
    std::vector<std::string> Picture(const std::map<Rgb, char>& legend, FrameBufferId id = kBufferMain)
    {
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                const Rgb p = Px(x, y, id);
                const auto it = legend.find(p);
                row += p == Rgb{0, 0, 0} ? '.' : it != legend.end() ? it->second : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    std::vector<std::string> Picture(Rgb ink, FrameBufferId id = kBufferMain) { return Picture({{ink, '#'}}, id); }

    const uint16_t width;
    const uint16_t height;
    const size_t stride;
    std::vector<uint8_t> main;
    CTavi_BackBMPDriver driver;
};

// A random source that plays back a fixed list of numbers, over and over.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<uint32_t> values) : values_(std::move(values)) {}
    void Restart() override { ++restarts; }
    uint32_t Next() override { return values_[next_++ % values_.size()]; }
    int restarts = 0;

private:
    std::vector<uint32_t> values_;
    size_t next_ = 0;
};

using Rows = std::vector<std::string>;

} // namespace tavi::test
