/*
 * Estimates the module RAM that a set of GUI pages needs. It adds the largest page body to the
 * costs of the control definition records found by walking each page's data. Listed types take a
 * fixed table value, and waveforms and drop-down lists are computed from record fields. Any other
 * type costs nothing.
 */
#include "resource/ram_estimate.h"

#include <algorithm>
#include <limits>

#include "platform/byte_reader.h"
#include "resource/module_packet.h"

namespace tavi {
namespace {

struct FixedRamCost {
    uint8_t type;
    uint32_t bytes;
};

constexpr FixedRamCost kFixedCosts[] = {
    {0x10, 56},   // progress bar
    {0x12, 48},   // picture animation
    {0x20, 78},   // touch area
    {0x21, 42},   // picture button
    {0x22, 82},   // number box
    {0x23, 183},  // string box
};

constexpr uint8_t kWaveform = 0x11;
constexpr uint8_t kDropDownList = 0x25;
constexpr uint16_t kLongWaveformLen = 30;

// Width from the big-endian x0 and x1 of the record; a reversed pair is 0 wide.
uint64_t RecordWidth(const ByteReader& r)
{
    uint16_t x0 = r.U16BeAt(3);
    uint16_t x1 = r.U16BeAt(7);
    return x1 < x0 ? 0 : uint64_t(x1 - x0) + 1;
}

uint64_t WaveformBytes(uint16_t len, const ByteReader& r)
{
    // A short record costs 64 plus 4 bytes per channel per pixel of width. A long one with width
    // 100, 2 channels and step 4 costs 65 + 2*2*(200/4) = 265.
    uint64_t w = RecordWidth(r);
    uint64_t channels = r.U8At(15);
    if (len < kLongWaveformLen)
        return 64 + channels * 4 * w;
    uint64_t step = std::max<uint8_t>(r.U8At(28), 1);  // a step of 0 counts as 1
    return 65 + 2 * channels * ((2 * w) / step);
}

uint64_t PagePayloadRam(std::span<const uint8_t> payload)
{
    uint64_t sum = 0;
    // Only 0xE0 records are taken. A truncated frame is passed over instead of ending the walk, so
    // later records in the page still count.
    FrameWalker walker(payload, 0, FrameWalker::Resync::AfterLength, kBodyRecordCommand,
                       FrameWalker::Truncated::Resync);
    while (auto frame = walker.Next()) {
        // The record length is rebuilt as CMD plus data, the same value as the frame's LEN.
        uint16_t len = uint16_t(frame->data.size() + 1);
        sum += ControlRamBytes(len, frame->data);
    }
    return sum;
}

std::span<const uint8_t> PagePayload(const GuiPageEntry& page, std::span<const uint8_t> pageData)
{
    uint64_t begin = uint64_t(page.offset) + kGuiPageHeaderSize;
    // Clamped to the page data area, so a page whose offset or length runs past it yields a
    // shorter or empty payload.
    uint64_t end = std::min<uint64_t>(uint64_t(page.offset) + page.length, pageData.size());
    if (begin >= end)
        return {};
    return pageData.subspan(size_t(begin), size_t(end - begin));
}

} // namespace

uint32_t ControlRamBytes(uint16_t len, std::span<const uint8_t> record)
{
    ByteReader r(record);
    uint8_t type = r.U8At(0);
    uint64_t bytes = 0;
    if (type == kWaveform)
        bytes = WaveformBytes(len, r);
    else if (type == kDropDownList)
        bytes = 52 + 25 * uint64_t(r.U8At(30));
    for (const FixedRamCost& cost : kFixedCosts)
        if (cost.type == type)
            bytes = cost.bytes;
    // The result saturates at the uint32 maximum instead of wrapping.
    return uint32_t(std::min<uint64_t>(bytes, std::numeric_limits<uint32_t>::max()));
}

uint32_t EstimateRamNeed(std::span<const GuiPageEntry> pages, std::span<const uint8_t> pageData)
{
    uint64_t largest = 0;
    uint64_t sum = 0;
    for (const GuiPageEntry& page : pages) {
        // Only the single largest page body counts, while the control costs add up over all pages.
        largest = std::max<uint64_t>(largest, page.length > kGuiPageHeaderSize ? page.length - kGuiPageHeaderSize : 0);
        sum += PagePayloadRam(PagePayload(page, pageData));
    }
    return uint32_t(std::min<uint64_t>(largest + sum, std::numeric_limits<uint32_t>::max()));
}

} // namespace tavi
