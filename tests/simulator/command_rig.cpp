/*
 * Builds the shared world of the command tests: a resource written to a scratch folder with two
 * fonts, two pictures and three pages. It also sets up the fake control classes behind the
 * resource's controls, and a simulate view opened on it with a fixed clock and a fake serial line.
 * Tests push frames in through Rx and stray bytes through Stray; both wrap them in a ComEvent for
 * OnCommRx. Tests then read what the view wrote with Writes and what it drew with Px. The
 * constructor clears the host after the first page is shown, so each test sees only the calls it
 * causes.
 */
#include "tests/simulator/command_rig.h"

#include <stdlib.h>

#include <array>
#include <chrono>
#include <filesystem>

#include "controls/touch_area/touch_area.h"
#include "display/frame_layout.h"
#include "resource/module_packet.h"
#include "tests/support/fake_body.h"
#include "tests/support/font_items.h"
#include "writers/picture_items.h"
#include "writers/png_writer.h"

namespace tavi::test {
namespace {

std::string ScratchFolder()
{
    std::string pattern = std::filesystem::temp_directory_path().string() + "/tavi_cmd_XXXXXX";
    // mkdtemp fills in the XXXXXX in place. On failure the folder is empty, the resource is
    // written under a bare relative name, and the destructor removes nothing.
    return ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

// 0x10: its value is its colour; a write or the data page's write sets and
// draws it; a write without value bytes is refused.
class ColorBody : public FakeBar {
public:
    // A write with value bytes keeps the low 16 bits of the value as the colour and the byte count
    // in frame, then redraws and asks for a refresh. The full value is passed on.
    BodyEvent WriteValue(const BodyWrite& write) override
    {
        if (write.value.empty())
            return BodyEvent::Refused();
        uint32_t value = ReadWriteValue(write.value);
        color = uint16_t(value);
        frame = uint8_t(write.value.size());
        Draw();
        BodyEvent event;
        event.drew = true;
        event.refresh = true;
        event.passOn = BodyValue::Integer(value);
        return event;
    }
    // Two colour bytes, high first; the 0xE0 answer carries them after the id and type.
    std::optional<Bytes> ReadValue() const override { return Bytes{uint8_t(color >> 8), uint8_t(color)}; }
    // The packet is the 32-bit panel value, high byte first, while the colour keeps only its low
    // 16 bits.
    PanelWriteResult WritePanelValue(const PanelWrite& write) override
    {
        color = uint16_t(write.value);
        Draw();
        PanelWriteResult result;
        result.packet = {uint8_t(write.value >> 24), uint8_t(write.value >> 16), uint8_t(write.value >> 8),
                         uint8_t(write.value)};
        result.event = BodyEvent{};
        result.event.drew = true;
        result.event.refresh = true;
        return result;
    }
};

// 0x11: draws its held-back samples on state op 3.
class WaveBody : public FakeBar {
public:
    // Draws on every call, so each call the view makes shows up in the draws count the state test
    // checks.
    bool DrawPending() override
    {
        Draw();
        return true;
    }
};

// 0x12: reads 200 text bytes.
class LongTextBody : public FakeAnimation {
public:
    std::optional<Bytes> ReadValue() const override
    {
        // i * 7 wraps at 256 through the uint8_t cast, giving a known pattern the long-form test
        // checks byte by byte.
        Bytes text(200);
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = uint8_t(i * 7);
        return text;
    }
};

// 0x20: a write makes a local release report.
class ReleaseBody : public FakeTouchArea {
public:
    // Every write, whatever it carries, produces a release report for this control marked local,
    // so the view acts on it without sending it.
    BodyEvent WriteValue(const BodyWrite&) override
    {
        BodyEvent event;
        event.report = ReportOf(BodyID, kBodyTouchArea, 1);
        event.reportLocal = true;
        return event;
    }
};

// 0x22: refuses every write (the default).
class RefusingBody : public FakeNumberBox {};

// FakeClass supplies the type's defaults. type is set again and build is replaced, so the view
// constructs the subclass given.
BodyClass WithBuild(uint8_t type, BodyBuildFn build)
{
    BodyClass c = FakeClass(type);
    c.type = type;
    c.build = build;
    return c;
}

// Every row is all '#', so each glyph is inked across its whole cell.
GlyphRows SolidRows(size_t width, size_t height)
{
    return GlyphRows(height, std::string(width, '#'));
}

} // namespace

// Each value becomes two bytes, high first; U16s({100, 0xF800}) gives 00 64 F8 00.
Bytes U16s(std::initializer_list<uint16_t> values)
{
    Bytes out;
    for (uint16_t v : values) {
        out.push_back(uint8_t(v >> 8));
        out.push_back(uint8_t(v));
    }
    return out;
}

// Records CMD followed by data as one packet, with its direction flag at the same index in
// fromMcu.
void CommandHost::LogReceivedPacket(uint8_t cmd, std::span<const uint8_t> data, bool fromMcuFlag)
{
    Bytes packet{cmd};
    packet.insert(packet.end(), data.begin(), data.end());
    received.push_back(std::move(packet));
    fromMcu.push_back(fromMcuFlag);
}

std::vector<BodyClass> CommandBodyClasses()
{
    return {WithBuild(0x10, BuildWithTail<ColorBody>), WithBuild(0x11, BuildWithTail<WaveBody>),
            WithBuild(0x12, BuildWithTail<LongTextBody>), WithBuild(0x20, BuildWithTail<ReleaseBody>),
            WithBuild(0x22, BuildWithTail<RefusingBody>)};
}

TvrWriter CommandResource()
{
    TvrWriter w;
    w.header.startPage = 0;
    w.AddItem(AsciiFontItem(8, 16, {{'A', SolidRows(8, 16)}, {'7', SolidRows(8, 16)}}));
    // The glyph count is the index of C4 E3 plus one, so that glyph is the font's last.
    w.AddItem(Gb2312FontItem(16, 16, Gb2312GlyphIndex(0xC4, 0xE3) + 1,
                             {{Gb2312GlyphIndex(0xC4, 0xE3), SolidRows(16, 16)}}));
    w.AddItem(SolidItem565(4, 4, 0x07E0));
    PngPixels blue(3, 3, 6, 8);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 3; ++x)
            blue.SetPixel(x, y, 0x0000FFFF);
    w.AddItem(PngItem(3, 3, EncodePng(blue)));

    TvrPage first = FilledPage(0x0000);
    // Page 0's controls sit in a row at x 10, 30, 50, 70 and 90, each 10 by 10. The popup test
    // relies on those rectangles.
    first.frames.push_back(FakeRecordFrame({.type = 0x10, .id = kValueBody, .rect = {10, 10, 19, 19}, .color = kValueBodyColor}));
    first.frames.push_back(FakeRecordFrame({.type = 0x12, .id = kLongBody, .rect = {30, 10, 39, 19}, .color = 0x001F}));
    first.frames.push_back(FakeRecordFrame({.type = 0x20, .id = kReportBody, .rect = {50, 10, 59, 19}, .color = 0xFFE0}));
    first.frames.push_back(FakeRecordFrame({.type = 0x22, .id = kRefusingBody, .rect = {70, 10, 79, 19}, .color = 0xF81F}));
    first.frames.push_back(FakeRecordFrame({.type = 0x11, .id = kWaveBody, .rect = {90, 10, 99, 19}, .color = 0x07FF}));
    // A release of control 102 switches to page 2.
    first.frames.push_back(EncodeFrame(0xC0, Bytes{0, uint8_t(kReportBody), 0, 0, 0, 2, 0}));
    w.AddPage(first);
    TvrPage second = FilledPage(0x0000);
    second.frames.push_back(FakeRecordFrame({.type = 0x10, .id = kOtherPageBody, .rect = {10, 10, 19, 19}, .color = 0x001F}));
    w.AddPage(second);
    // A third, empty page, so that page 2 exists and page 3 does not.
    w.AddPage(FilledPage(0x0000));
    return w;
}

CommandRig::CommandRig(std::unique_ptr<SerialDevice> device)
    : doc(Edition::English, DocumentPaths{}, &docHost), folder_(ScratchFolder())
{
    std::string path = folder_ + "module.tvr";
    // opened is true only if the resource was written and the document opened. Setup goes on
    // either way, which is why tests assert opened first.
    opened = CommandResource().WriteTo(path) && doc.OnOpenDocument(path);
    ViewOptions options;
    bodyClasses = CommandBodyClasses();
    // The classes are held by the rig as well as handed to the view through options.
    options.bodyClasses = bodyClasses;
    options.sleeper = &sleeper;
    auto fixed = std::make_unique<FixedClock>();
    // The raw pointer stays valid while the view owns the clock, so tests can set the time through
    // it.
    clock = fixed.get();
    options.clock = std::move(fixed);
    options.serialDevice = device ? std::move(device) : std::make_unique<FakeSerialDevice>(line);
    view = std::make_unique<CTavi_SimulateView>(host, std::move(options));
    view->SetDocument(&doc, CTavi_SimulateView::DocWatch::Yes);
    view->OnInitialUpdate();
    // This drops the calls made while the first page was shown.
    host.Clear();
}

CommandRig::~CommandRig()
{
    // The view is destroyed before the document closes, since it was set to watch that document.
    view.reset();
    doc.OnCloseDocument();
    std::error_code ec;
    if (!folder_.empty())
        std::filesystem::remove_all(folder_, ec);
}

bool CommandRig::OpenFakeLine()
{
    return view->ComPort().Open(&portListener, "/dev/fake", SerialSettings{115200, 'N', 8, 1});
}

void CommandRig::Rx(uint8_t cmd, const Bytes& data)
{
    ComEvent event;
    event.kind = ComEventKind::Frame;
    event.cmd = cmd;
    // The length counts the command byte with the data, as LEN does on the line.
    event.length = uint16_t(data.size() + 1);
    event.bytes = data;
    view->OnCommRx(event);
}

void CommandRig::Stray(const Bytes& bytes)
{
    ComEvent event;
    event.kind = ComEventKind::Skipped;
    // A skipped run has no command. 0xFF fills that field, and the length is the byte count alone.
    event.cmd = 0xFF;
    event.length = uint16_t(bytes.size());
    event.bytes = bytes;
    view->OnCommRx(event);
}

std::vector<Bytes> CommandRig::Writes() const
{
    // The line's writes are read under its mutex and returned as a copy.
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
    // A position outside the buffer reads as an all-zero pixel instead of reading past the end.
    if (offset + 3 > bits.size())
        return {};
    return Pixel{bits[offset], bits[offset + 1], bits[offset + 2]};
}

} // namespace tavi::test
