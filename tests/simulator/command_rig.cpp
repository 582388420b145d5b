#include "tests/simulator/command_rig.h"

#include <stdlib.h>

#include <array>
#include <chrono>
#include <filesystem>

#include "display/frame_layout.h"
#include "resource/module_packet.h"
#include "simulator/body_data_table.h"
#include "tests/support/fake_body.h"
#include "tests/support/font_items.h"
#include "tests/support/picture_items.h"
#include "tests/support/png_writer.h"

namespace tavi::test {
namespace {

std::string ScratchFolder()
{
    std::string pattern = std::filesystem::temp_directory_path().string() + "/tavi_cmd_XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

FakeBody& AsFake(CTavi_BodyGlo& body)
{
    return static_cast<FakeBody&>(body);
}

BodyWriteResult WriteColor(CTavi_BodyGlo& body, const BodyWrite& write)
{
    FakeBody& fake = AsFake(body);
    uint32_t value = ReadWriteValue(write.value);
    fake.color = uint16_t(value);
    fake.frame = uint8_t(write.value.size());
    fake.Draw();
    BodyWriteResult result;
    result.drew = true;
    result.passOn = BodyValue::Integer(value);
    return result;
}

std::optional<Bytes> ReadColor(const CTavi_BodyGlo& body)
{
    uint16_t color = static_cast<const FakeBody&>(body).color;
    return Bytes{uint8_t(color >> 8), uint8_t(color)};
}

PanelWriteResult PanelWriteColor(CTavi_BodyGlo& body, const PanelWrite& write)
{
    FakeBody& fake = AsFake(body);
    fake.color = uint16_t(write.value);
    fake.Draw();
    PanelWriteResult result;
    result.packet = {uint8_t(write.value >> 24), uint8_t(write.value >> 16), uint8_t(write.value >> 8),
                     uint8_t(write.value)};
    result.write.drew = true;
    return result;
}

std::optional<Bytes> ReadLongText(const CTavi_BodyGlo&)
{
    Bytes text(200);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = uint8_t(i * 7);
    return text;
}

BodyWriteResult WriteRelease(CTavi_BodyGlo& body, const BodyWrite&)
{
    BodyWriteResult result;
    result.refresh = false;
    result.localReport = BodyReport{body.BodyID, kBodyTouchArea, {1, 0, 0, 0}};
    return result;
}

BodyWriteResult RefuseWrite(CTavi_BodyGlo&, const BodyWrite&)
{
    BodyWriteResult result;
    result.taken = false;
    return result;
}

PanelWriteResult RefusePanelWrite(CTavi_BodyGlo&, const PanelWrite&)
{
    PanelWriteResult result;
    result.write.taken = false;
    return result;
}

bool DrawPending(CTavi_BodyGlo& body)
{
    body.Draw();
    return true;
}

const std::array<BodyDataRow, 5> kRows{{
    {0x10, WriteColor, ReadColor, PanelWriteColor},
    {0x11, nullptr, nullptr, nullptr, DrawPending},
    {0x12, nullptr, ReadLongText},
    {0x20, WriteRelease},
    {0x22, RefuseWrite, nullptr, RefusePanelWrite},
}};

GlyphRows SolidRows(size_t width, size_t height)
{
    return GlyphRows(height, std::string(width, '#'));
}

} // namespace

Bytes U16s(std::initializer_list<uint16_t> values)
{
    Bytes out;
    for (uint16_t v : values) {
        out.push_back(uint8_t(v >> 8));
        out.push_back(uint8_t(v));
    }
    return out;
}

void CommandHost::LogReceivedPacket(uint8_t cmd, std::span<const uint8_t> data, bool fromMcuFlag)
{
    Bytes packet{cmd};
    packet.insert(packet.end(), data.begin(), data.end());
    received.push_back(std::move(packet));
    fromMcu.push_back(fromMcuFlag);
}

void CommandHost::WakeForSerialEvents()
{
    std::lock_guard lock(mutex_);
    ++wakes_;
    woken_.notify_all();
}

bool CommandHost::PumpUntil(CTavi_SimulateView& view, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::unique_lock lock(mutex_);
    for (;;) {
        size_t seen = wakes_;
        lock.unlock();
        view.DrainSerialEvents();
        lock.lock();
        if (done())
            return true;
        if (!woken_.wait_until(lock, deadline, [&] { return wakes_ != seen; }))
            return done();
    }
}

std::span<const BodyDataRow> CommandBodyDataTable()
{
    return kRows;
}

TvrWriter CommandResource()
{
    TvrWriter w;
    w.header.startPage = 0;
    w.AddItem(AsciiFontItem(8, 16, {{'A', SolidRows(8, 16)}, {'7', SolidRows(8, 16)}}));
    w.AddItem(Gb2312FontItem(16, 16, Gb2312GlyphIndex(0xC4, 0xE3) + 1,
                             {{Gb2312GlyphIndex(0xC4, 0xE3), SolidRows(16, 16)}}));
    w.AddItem(SolidItem565(4, 4, 0x07E0));
    PngPixels blue(3, 3, 6, 8);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 3; ++x)
            blue.SetPixel(x, y, 0x0000FFFF);
    w.AddItem(PngItem(3, 3, EncodePng(blue)));

    TvrPage first = FilledPage(0x0000);
    first.frames.push_back(FakeBodyFrame(0x10, kValueBody, 10, 10, 19, 19, kValueBodyColor));
    first.frames.push_back(FakeBodyFrame(0x12, kLongBody, 30, 10, 39, 19, 0x001F));
    first.frames.push_back(FakeBodyFrame(0x20, kReportBody, 50, 10, 59, 19, 0xFFE0));
    first.frames.push_back(FakeBodyFrame(0x22, kRefusingBody, 70, 10, 79, 19, 0xF81F));
    first.frames.push_back(FakeBodyFrame(0x11, kWaveBody, 90, 10, 99, 19, 0x07FF));
    // A release of control 102 switches to page 2.
    first.frames.push_back(EncodeFrame(0xC0, Bytes{0, uint8_t(kReportBody), 0, 0, 0, 2, 0}));
    w.AddPage(first);
    TvrPage second = FilledPage(0x0000);
    second.frames.push_back(FakeBodyFrame(0x10, kOtherPageBody, 10, 10, 19, 19, 0x001F));
    w.AddPage(second);
    w.AddPage(FilledPage(0x0000));
    return w;
}

CommandRig::CommandRig(std::unique_ptr<SerialDevice> device)
    : doc(Edition::English, DocumentPaths{}, &docHost), folder_(ScratchFolder())
{
    std::string path = folder_ + "module.tvr";
    opened = CommandResource().WriteTo(path) && doc.OnOpenDocument(path);
    ViewOptions options = FakeViewOptions();
    bodyTypes.assign(options.bodyTypes.begin(), options.bodyTypes.end());
    bodyTypes.push_back(BodyTypeRow{0x11, FindBodyType(options.bodyTypes, 0x10)->build});
    options.bodyTypes = bodyTypes;
    options.sleeper = &sleeper;
    options.bodyData = CommandBodyDataTable();
    auto fixed = std::make_unique<FixedClock>();
    clock = fixed.get();
    options.clock = std::move(fixed);
    options.serialDevice = device ? std::move(device) : std::make_unique<FakeSerialDevice>(line);
    view = std::make_unique<CTavi_SimulateView>(host, std::move(options));
    view->SetDocument(&doc);
    view->OnInitialUpdate();
    host.Clear();
}

CommandRig::~CommandRig()
{
    view.reset();
    doc.OnCloseDocument();
    std::error_code ec;
    if (!folder_.empty())
        std::filesystem::remove_all(folder_, ec);
}

bool CommandRig::OpenFakeLine()
{
    return view->ComPort().Open(view.get(), "/dev/fake", SerialSettings{115200, 'N', 8, 1});
}

void CommandRig::Rx(uint8_t cmd, const Bytes& data)
{
    ComEvent event;
    event.kind = ComEventKind::Frame;
    event.cmd = cmd;
    event.length = uint16_t(data.size() + 1);
    event.bytes = data;
    view->OnCommRx(event);
}

void CommandRig::Stray(const Bytes& bytes)
{
    ComEvent event;
    event.kind = ComEventKind::Skipped;
    event.cmd = 0xFF;
    event.length = uint16_t(bytes.size());
    event.bytes = bytes;
    view->OnCommRx(event);
}

std::vector<Bytes> CommandRig::Writes() const
{
    std::lock_guard lock(line->mutex);
    return line->writes;
}

void CommandRig::ClearWrites()
{
    std::lock_guard lock(line->mutex);
    line->writes.clear();
}

Pixel CommandRig::Px(uint32_t x, uint32_t y) const
{
    std::span<const uint8_t> bits = view->FrameBits();
    size_t offset = PixelOffset(view->Stride(), view->Height(), x, y);
    if (offset + 3 > bits.size())
        return {};
    return Pixel{bits[offset], bits[offset + 1], bits[offset + 2]};
}

} // namespace tavi::test
