// Writes seed inputs for the fuzz targets, built with the project's own .tvr,
// picture, PNG, JPEG and BMP writers, into <out>/<target>/<name>. Each
// target's input layout is described at the top of its fuzz/<target>_fuzz.cpp;
// the seeds here follow those layouts.
//
// Usage: make_fuzz_seeds <out folder>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "controls/body_class.h"
#include "resource/module_packet.h"
#include "writers/bmp_writer.h"
#include "writers/jpeg_writer.h"
#include "writers/picture_items.h"
#include "writers/png_writer.h"
#include "writers/records/animation_record.h"
#include "writers/records/date_display_record.h"
#include "writers/records/dial_record.h"
#include "writers/records/drop_down_list_record.h"
#include "writers/records/number_box_record.h"
#include "writers/records/picture_button_record.h"
#include "writers/records/progress_bar_record.h"
#include "writers/records/qr_display_record.h"
#include "writers/records/slider_record.h"
#include "writers/records/string_box_record.h"
#include "writers/records/time_display_record.h"
#include "writers/records/touch_area_record.h"
#include "writers/records/waveform_record.h"
#include "writers/tvr_writer.h"

namespace {

using tavi::test::PutU16Le;
using tavi::test::PutU32Le;
using tavi::test::TvrItem;
using tavi::test::TvrWriter;
using Bytes = std::vector<uint8_t>;

class SeedOut {
public:
    explicit SeedOut(std::string root) : root_(std::move(root)) {}
    bool Write(const std::string& target, const std::string& name, const Bytes& bytes)
    {
        std::filesystem::create_directories(root_ + "/" + target);
        std::ofstream out(root_ + "/" + target + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ok_ = ok_ && bool(out);
        return ok_;
    }
    bool ok() const { return ok_; }

private:
    std::string root_;
    bool ok_ = true;
};

void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// A small picture with soft gradients and edges, as 0xAARRGGBB: alpha falls
// off towards the corners, like anti-aliased UI art.
std::vector<uint32_t> Artwork(uint16_t w, uint16_t h, unsigned seed)
{
    std::vector<uint32_t> argb;
    for (uint16_t y = 0; y < h; ++y)
        for (uint16_t x = 0; x < w; ++x) {
            const double fx = double(x) / w, fy = double(y) / h;
            const auto r = uint8_t(127 + 120 * std::sin(6.0 * fx + seed));
            const auto g = uint8_t(127 + 120 * std::cos(5.0 * fy + seed * 0.7));
            const auto b = uint8_t(255 * fx * fy);
            const double d = std::hypot(fx - 0.5, fy - 0.5);
            const auto a = uint8_t(d > 0.5 ? 0 : d > 0.4 ? 255 * (0.5 - d) * 10 : 255);
            argb.push_back(uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b);
        }
    return argb;
}

uint16_t To565(uint32_t argb)
{
    return uint16_t((argb >> 8 & 0xF800) | (argb >> 5 & 0x07E0) | (argb >> 3 & 0x001F));
}

std::vector<uint16_t> Pixels565(const std::vector<uint32_t>& argb)
{
    std::vector<uint16_t> out;
    for (uint32_t p : argb)
        out.push_back(To565(p));
    return out;
}

Bytes PngOf(uint16_t w, uint16_t h, const std::vector<uint32_t>& argb)
{
    tavi::test::PngPixels px(w, h, 6, 8);
    for (size_t i = 0; i < argb.size(); ++i)
        px.SetPixel(uint32_t(i % w), uint32_t(i / w), uint64_t(argb[i] << 8 | argb[i] >> 24));
    tavi::test::PngEncodeOptions options;
    options.filters = {tavi::test::kPngAdaptiveFilter};
    return tavi::test::EncodePng(px, options);
}

Bytes JpegOf(uint16_t w, uint16_t h, const std::vector<uint32_t>& argb)
{
    Bytes rgb;
    for (uint32_t p : argb)
        rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    return tavi::test::EncodeJpeg(w, h, 3, rgb, 85);
}

// Every picture kind a resource item holds, of one size.
std::vector<TvrItem> EveryKind(uint16_t w, uint16_t h, unsigned seed)
{
    const auto art = Artwork(w, h, seed);
    const auto px = Pixels565(art);
    std::vector<uint8_t> idx1, idx4, idx8;
    for (size_t i = 0; i < art.size(); ++i) {
        idx1.push_back(uint8_t(art[i] >> 31));
        idx4.push_back(uint8_t(art[i] >> 4 & 15));
        idx8.push_back(uint8_t(art[i]));
    }
    std::vector<uint16_t> palette;
    for (unsigned i = 0; i < 256; ++i)
        palette.push_back(uint16_t(i * 257));
    std::vector<std::pair<uint16_t, uint16_t>> runs;
    for (size_t i = 0; i < px.size(); i += 5)
        runs.push_back({px[i], uint16_t(std::min<size_t>(5, px.size() - i))});
    return {
        tavi::test::PaletteItem(1, w, h, palette, idx1),
        tavi::test::PaletteItem(4, w, h, palette, idx4, 0x1111),
        tavi::test::PaletteItem(8, w, h, palette, idx8),
        tavi::test::Rgb565Item(w, h, px, px[0]),
        tavi::test::RunLengthItem(w, h, runs),
        tavi::test::JpegItem(w, h, JpegOf(w, h, art)),
        tavi::test::PngItem(w, h, PngOf(w, h, art)),
        tavi::test::BgraItem(w, h, art),
    };
}

// ---- fuzz_picture_items

void PutItem(Bytes& out, const TvrItem& item)
{
    out.push_back(item.type);
    PutU16Le(out, item.width);
    PutU16Le(out, item.height);
    PutU16Le(out, item.keyColor);
    PutU16Le(out, uint16_t(item.data.size()));
    Append(out, item.data);
}

void PutStep(Bytes& out, uint8_t op, uint8_t flag, uint16_t item, uint16_t x, uint16_t y,
             std::initializer_list<uint16_t> p)
{
    out.push_back(op);
    out.push_back(flag);
    for (uint16_t v : {item, x, y})
        PutU16Le(out, v);
    auto it = p.begin();
    for (int i = 0; i < 4; ++i)
        PutU16Le(out, it != p.end() ? *it++ : 0);
}

Bytes ItemsInput(const std::vector<TvrItem>& items)
{
    Bytes out{uint8_t(items.size() - 1)};
    for (const TvrItem& item : items)
        PutItem(out, item);
    return out;
}

void PictureItemSeeds(SeedOut& out)
{
    const auto items = EveryKind(24, 16, 1);
    Bytes every = ItemsInput(items);
    for (uint16_t i = 0; i < items.size(); ++i) {
        PutStep(every, 0, i & 1, i, 4 * i, 3 * i, {});
        PutStep(every, 1, 1, i, 100, 80, {12, 10, 6, 4});
        PutStep(every, 2, 0, i, 110, 90, {});
        PutStep(every, 3, 0, i, 5, 5, {30, 30, 2, 2});
        PutStep(every, 4, 0, i, 60, 40, {});
        PutStep(every, 5, i, i, 0, 0, {24, 16, 0, 96});
        PutStep(every, 6, 0, i, 64, 48, {12, 8, uint16_t(i * 450)});
        PutStep(every, 7, 0, i, 64, 48, {12, 8, uint16_t(3599 - i * 450)});
    }
    out.Write("fuzz_picture_items", "every_kind", every);

    for (uint16_t kind : {3, 6, 5}) { // RGB565, PNG and JPEG digits
        std::vector<TvrItem> digits;
        for (unsigned d = 0; d < 12; ++d)
            digits.push_back(EveryKind(8, 12, d)[kind]);
        Bytes in = ItemsInput(std::vector<TvrItem>(digits.begin(), digits.begin() + 12));
        in[0] = 11;
        PutStep(in, 8, 0, 0, 2, 2, {11, 0x0001, 0xE240, 0x0806});
        PutStep(in, 8, 2, 11, 120, 90, {0, 0xFFFF, 0xFFFE, 0xFF0A});
        out.Write("fuzz_picture_items", "digits_" + std::to_string(kind), in);
    }
}

// ---- fuzz_picture_files

Bytes FilesInput(uint8_t flags, const Bytes& stem, uint16_t frame, const Bytes& file)
{
    Bytes out{flags, uint8_t(stem.size())};
    Append(out, stem);
    for (uint16_t v : {frame, uint16_t(10), uint16_t(8)})
        PutU16Le(out, v);
    out.push_back(1);
    PutU16Le(out, 30);
    PutU16Le(out, 20);
    Append(out, file);
    return out;
}

Bytes BmpOf(uint16_t w, uint16_t h, const std::vector<uint32_t>& argb, uint16_t bits)
{
    tavi::test::BmpImage image;
    image.width = w;
    image.height = h;
    image.bitCount = bits;
    if (bits == 24) {
        std::vector<uint32_t> rgb;
        for (uint32_t p : argb)
            rgb.push_back(p & 0xFFFFFF);
        image.rows = tavi::test::Bgr24Rows(w, rgb);
        return tavi::test::EncodeBmp(image);
    }
    for (unsigned i = 0; i < 256; ++i)
        image.palette.push_back(i * 0x010101u);
    for (uint16_t y = 0; y < h; ++y) {
        Bytes row;
        for (uint16_t x = 0; x < w; ++x)
            row.push_back(uint8_t(argb[size_t(y) * w + x] >> 8));
        image.rows.push_back(row);
    }
    return tavi::test::EncodeBmp(image);
}

void PictureFileSeeds(SeedOut& out)
{
    const auto art = Artwork(20, 14, 2);
    const Bytes pic{'p', 'i', 'c'};
    out.Write("fuzz_picture_files", "bmp24", FilesInput(0, pic, 0, BmpOf(20, 14, art, 24)));
    out.Write("fuzz_picture_files", "bmp8_upper", FilesInput(4, pic, 6, BmpOf(20, 14, art, 8)));
    out.Write("fuzz_picture_files", "jpeg", FilesInput(1, pic, 2, JpegOf(20, 14, art)));
    out.Write("fuzz_picture_files", "png_saved", FilesInput(2 | 8, pic, 0, PngOf(20, 14, art)));
    out.Write("fuzz_picture_files", "png_upper_ext", FilesInput(3, pic, 65535, PngOf(20, 14, art)));
    const Bytes gbk{0xCD, 0xBC, 0xC6, 0xAC}; // two GB2312 characters
    out.Write("fuzz_picture_files", "gbk_stem", FilesInput(2, gbk, 1, PngOf(20, 14, art)));
    for (const char* stem : {"../pic", "..\\pic", "/tmp/pic", "C:pic", "d:\\pic", "sub/pic", "a/../pic"}) {
        const Bytes s(stem, stem + std::char_traits<char>::length(stem));
        out.Write("fuzz_picture_files", std::string("stem_") + std::to_string(s.size()) + "_" + std::to_string(s[0]),
                  FilesInput(0, s, 0, BmpOf(20, 14, art, 24)));
    }
}

// ---- fuzz_document

TvrWriter SmallDocument(uint16_t codePage, uint8_t resourceMode = 2)
{
    TvrWriter w;
    w.header.width = 64;
    w.header.height = 48;
    w.header.startPage = 0;
    w.header.codePage = codePage;
    w.header.resourceMode = resourceMode;
    for (const TvrItem& item : EveryKind(16, 12, 3))
        w.AddItem(item);
    tavi::test::TvrPage page;
    page.name = {0xD6, 0xF7, 0xD2, 0xB3, 'A'}; // GB2312 text, then ASCII
    page.frames.push_back(tavi::EncodeFrame(0x04, Bytes{0, 1, 0, 1, 0, 30, 0, 20}));
    w.AddPage(page);
    page.name = {0x81, 0x40, 0xFE, 0x4F, 0xA1}; // GBK extensions and a lone lead byte
    w.AddPage(page);
    return w;
}

Bytes DocumentInput(uint8_t flags, uint32_t tail, const Bytes& first, const Bytes& second)
{
    Bytes out{flags};
    PutU32Le(out, tail);
    PutU32Le(out, uint32_t(first.size()));
    Append(out, first);
    Append(out, second);
    return out;
}

// Items only, the last 10 MB and more long (the area ends with the last item): the file ends early and the
// target adds the rest as a sparse tail of zeros, so the seed stays small.
Bytes BigAreaDocument(uint32_t& tail)
{
    TvrWriter w;
    w.header.width = 64;
    w.header.height = 48;
    for (const TvrItem& item : EveryKind(16, 12, 5))
        w.AddItem(item);
    Bytes file = w.Build();
    const uint32_t length = 10u * 1024 * 1024 + 4096;
    const uint32_t end = tavi::test::RoundUp4096(uint64_t(w.ItemOffset(w.items().size() - 1)) + length);
    const size_t lastLength = 32 + 20 * (w.items().size() - 1) + 4;
    for (int k = 0; k < 4; ++k) {
        file[20 + k] = uint8_t(end >> (8 * k));             // page data offset
        file[lastLength + k] = uint8_t(length >> (8 * k)); // the last item's length
    }
    tail = end - uint32_t(file.size());
    return file;
}

void DocumentSeeds(SeedOut& out)
{
    const Bytes gbk = SmallDocument(936).Build();
    const Bytes plain = SmallDocument(0).Build();
    out.Write("fuzz_document", "memory", DocumentInput(1, 0, gbk, {}));
    out.Write("fuzz_document", "lib_beside_file", DocumentInput(8, 0, gbk, {}));
    out.Write("fuzz_document", "lib_copy", DocumentInput(2 | 4, 0, gbk, {}));
    out.Write("fuzz_document", "lib_refused", DocumentInput(4, 0, gbk, {}));
    // A C-series file uses the vector-font library: beside it, or copied there from the program's.
    const Bytes cSeries = SmallDocument(936, 3).Build();
    out.Write("fuzz_document", "cseries_lib_beside_file", DocumentInput(8, 0, cSeries, {}));
    out.Write("fuzz_document", "cseries_lib_copy", DocumentInput(2 | 4, 0, cSeries, {}));
    out.Write("fuzz_document", "cseries_lib_copy_refused", DocumentInput(4, 0, cSeries, {}));
    out.Write("fuzz_document", "cseries_no_lib", DocumentInput(1 | 2, 0, cSeries, {}));
    out.Write("fuzz_document", "reload", DocumentInput(1 | 16, 0, gbk, plain));
    out.Write("fuzz_document", "reload_broken", DocumentInput(16, 0, gbk, Bytes(gbk.begin(), gbk.begin() + 9000)));
    uint32_t tail = 0;
    const Bytes big = BigAreaDocument(tail);
    out.Write("fuzz_document", "big_area_file", DocumentInput(0, tail, big, {}));
    out.Write("fuzz_document", "big_area_memory", DocumentInput(1 | 16, tail, big, big));
}

// ---- fuzz_serial_chain

Bytes Frame(uint8_t cmd, const Bytes& data)
{
    return tavi::EncodeFrame(cmd, data);
}

Bytes SerialStream()
{
    Bytes s;
    Append(s, Frame(0xE9, {}));                                  // read the page
    Append(s, Frame(0x84, {0x01, 0xF8, 0x00}));                  // draw mode
    Append(s, Frame(0x04, {0, 10, 0, 10, 0, 40, 0, 30}));        // filled rectangle
    Append(s, {0x00, 0xAA, 0x13});                               // noise
    Append(s, Frame(0x81, {0x00, 0x00, 0xF8, 0x00}));            // font
    Bytes text{0x00, 0x02, 0x00, 0x02};
    for (int i = 0; i < 300; ++i)                                // a long frame
        text.push_back(i % 3 ? uint8_t('0' + i % 10) : 0xC4);
    Append(s, Frame(0x08, text));
    Append(s, Frame(0xE8, {0x01}));                              // page switch
    Append(s, Frame(0xD3, {}));                                  // date
    Append(s, Frame(0xE0, {0x00, 0x64}));                        // control read
    Append(s, Frame(0xC0, {}));                                  // reset
    Append(s, {0x55, 0x05, 0x04, 0x00});                         // cut short
    return s;
}

// A chain seed: byte 0 picks the chain (fuzz/serial_chain_fuzz.cpp) and
// the window's times after the line went, then its flags, its cut and the
// bytes from the MCU.
Bytes ChainInput(uint8_t flags, uint8_t cut, const Bytes& bytes, uint8_t line = 0)
{
    Bytes in{line, flags, cut};
    Append(in, bytes);
    return in;
}

// Byte 0 of a chain whose window comes back late * 500 ms after the line
// went and takes perEvent (0 none, 1 1 ms, 2 100 ms, 3 1 s) an event.
uint8_t ChainLate(uint8_t late, uint8_t perEvent)
{
    return uint8_t(late << 2 | perEvent << 5);
}

void ChainSeeds(SeedOut& out)
{
    const Bytes stream = SerialStream();
    for (uint8_t mode = 0; mode < 4; ++mode)
        for (uint8_t extra : {uint8_t(0), uint8_t(4), uint8_t(0x20 | 8 | 4), uint8_t(16)})
            out.Write("fuzz_serial_chain", "mode" + std::to_string(mode) + "_" + std::to_string(extra),
                      ChainInput(uint8_t(mode | extra), uint8_t(17 * mode + extra), stream));
    // The smallest queue fills: the receiver pauses until the drain wakes it.
    // Page switches are a few bytes a frame, a run of start bytes one event a
    // byte; over the pseudo-terminal the drains also end after every event.
    Bytes switches;
    for (int i = 0; i < 5000; ++i)
        Append(switches, Frame(0xE8, {uint8_t(i & 1)}));
    Append(switches, stream);
    out.Write("fuzz_serial_chain", "small_queue_page_switches", ChainInput(64, 3, switches));
    out.Write("fuzz_serial_chain", "small_queue_start_bytes_pty", ChainInput(uint8_t(64 | 0x20 | 8), 5, Bytes(8000, 0x55)));
    out.Write("fuzz_serial_chain", "no_time_drains_pty", ChainInput(uint8_t(128 | 0x20 | 8 | 4), 9, stream));
    // The line goes after the bytes (flag 16): the window back 2.5, 3 and
    // 3.5 s later, or 2 s later and slow, runs what came before for 3 s;
    // the rest is dropped.
    for (uint8_t mode = 0; mode < 4; ++mode)
        for (uint8_t late : {uint8_t(5), uint8_t(6), uint8_t(7)})
            out.Write("fuzz_serial_chain", "line_gone_" + std::to_string(mode) + "_late" + std::to_string(late),
                      ChainInput(uint8_t(mode | 16), uint8_t(5 * late + mode), stream, ChainLate(late, 0)));
    out.Write("fuzz_serial_chain", "line_gone_slow_window", ChainInput(16, 7, stream, ChainLate(4, 2)));
    out.Write("fuzz_serial_chain", "line_gone_small_queue", ChainInput(64 | 16, 3, switches, ChainLate(5, 1)));
    // The port closes in the receiver's pause; what it queues after is refused.
    out.Write("fuzz_serial_chain", "closed_in_pause", ChainInput(64 | 16, 3, switches, 0x80));
}

// ---- fuzz_serial_chain: the line held back (steps in fuzz/line_script.h)

namespace line {

Bytes Op(uint8_t kind, unsigned p)
{
    return {uint8_t(kind | p << 3)};
}
// A frame of size data bytes: below 124 short, up to 2041 long.
Bytes FrameOf(size_t size)
{
    if (size < 124)
        return {0, uint8_t(size)};
    const size_t v = size - 124;
    return {uint8_t((16 | v >> 8) << 3), uint8_t(v)};
}
// 8 * eighths frames of 124 + 7 * b data bytes.
Bytes Burst(unsigned eighths, uint8_t b)
{
    return {uint8_t(1 | (eighths - 1) << 3), b};
}
// A secret frame of 4 * p data bytes (at most 123).
Bytes Secret(unsigned p)
{
    return Op(2, p);
}
// A raw block of size bytes, 3 to 8194.
Bytes Raw(size_t size)
{
    const size_t v = size - 3;
    return {uint8_t(3 | (v >> 8) << 3), uint8_t(v)};
}
// The peer reads p + 1 bytes; from p = 16 on (p - 15) KiB.
Bytes Read(unsigned p)
{
    return Op(4, p);
}
Bytes Pause(unsigned steps)
{
    return Op(5, steps);
}
Bytes Stop(unsigned extraSteps = 0)
{
    return Op(6, extraSteps << 1 | 1);
}
// The next write fails with kLineErrors[k]: EPIPE, EIO, ENOSPC, ...
Bytes Fail(unsigned k)
{
    return Op(6, k << 1);
}
Bytes Close()
{
    return Op(7, 0);
}
Bytes Turn()
{
    return Op(7, 1);
}
Bytes Forget()
{
    return Op(7, 2);
}
Bytes Hold()
{
    return Op(7, 3);
}
Bytes ReadAll()
{
    return Op(7, 7);
}

Bytes Script(std::initializer_list<Bytes> steps)
{
    Bytes s;
    for (const Bytes& step : steps)
        Append(s, step);
    return s;
}

// The peer takes the writes in small pieces.
Bytes SmallReads()
{
    return Script({Hold(), FrameOf(20), FrameOf(100), FrameOf(500), Read(2), Turn(), Read(9), FrameOf(7),
                   Read(15), Pause(2), Read(17), FrameOf(2041), Read(16), Pause(1), ReadAll()});
}

// The peer stops for longer than the stall, twice; writes kept meanwhile
// wait a second of their own.
Bytes Stalls()
{
    return Script({Hold(), FrameOf(30), Raw(40), FrameOf(60), Pause(10), FrameOf(10), Stop(), Read(5), Pause(12),
                   Raw(20), Stop(3), FrameOf(3), Read(20), Pause(4), ReadAll()});
}

// When each write's stall time starts: after a failed write the next has a
// second of its own, and after a drop the new first write has what is left
// of its own second (a pause is 50 ms on the outbox's clock).
Bytes StallTimes()
{
    return Script({Hold(), FrameOf(10), FrameOf(11), Pause(10), Fail(0), Turn(), Pause(11), Pause(10),
                   FrameOf(20), Pause(12), FrameOf(21), Pause(10), Pause(9), Pause(1), ReadAll()});
}

// Megabytes go through the outbox, a burst at a time kept while the peer
// holds back and written when it reads all: the last burst must still fit
// under a bound that the ones before it went through.
Bytes BoundAfterFlow()
{
    Bytes s;
    for (int i = 0; i < 10; ++i)
        Append(s, Script({Hold(), Burst(32, 255), ReadAll()}));
    return s;
}

// Long frames until the outbox refuses them; the peer then reads.
Bytes Refusals()
{
    Bytes s = Hold();
    for (int i = 0; i < 10; ++i)
        Append(s, Burst(32, 255));
    Append(s, Script({Raw(100), Read(31), Pause(1), ReadAll(), FrameOf(50)}));
    return s;
}

// Writes that fail on the line, at once and while they wait; a write that
// fails with the device gone.
Bytes Failures()
{
    return Script({FrameOf(10), Hold(), FrameOf(40), Fail(0), Read(3), Turn(), FrameOf(12), Raw(30), Fail(1),
                   Read(16), Turn(), ReadAll(), Fail(2), FrameOf(5), Fail(4), Raw(9), Close(), FrameOf(8)});
}

// The download's raw blocks wait for the peer; the close ends one.
Bytes RawWaits()
{
    return Script({Hold(), Raw(300), FrameOf(10), Read(16), Pause(3), Read(18), Raw(2000), Pause(5), Read(12),
                   Close(), Raw(50), Read(3), Forget(), Pause(2), ReadAll(), Raw(8194)});
}

// Secret frames taken at once, in pieces and after waiting.
Bytes Secrets()
{
    return Script({Secret(31), Hold(), Secret(31), Read(5), Secret(2), FrameOf(40), Read(16), Turn(), Secret(10),
                   Pause(25), Stop(), ReadAll(), Secret(5)});
}

// Writers that stop waiting; closes with writes waiting.
Bytes ForgetsAndCloses()
{
    return Script({Hold(), Raw(10), Raw(20), Forget(), Read(5), Pause(25), Raw(7), Stop(1), Close(), Raw(30),
                   Secret(4), Turn(), Read(3), Close(), ReadAll()});
}

} // namespace line

// Bits 3-7 of the first byte that let the peer stop for a real second:
// the sum of (k + 1) times script byte k, modulo 32.
uint8_t StopKey(const Bytes& script)
{
    unsigned key = 0;
    for (size_t k = 0; k < script.size(); ++k)
        key += unsigned(k + 1) * script[k];
    return uint8_t(key % 32 << 3);
}

void HeldLineSeeds(SeedOut& out)
{
    const std::pair<const char*, Bytes> scripts[] = {
        {"small_reads", line::SmallReads()}, {"stalls", line::Stalls()},     {"refusals", line::Refusals()},
        {"failures", line::Failures()},      {"raw_waits", line::RawWaits()}, {"secrets", line::Secrets()},
        {"forgets_and_closes", line::ForgetsAndCloses()}, {"stall_times", line::StallTimes()},
        {"bound_after_flow", line::BoundAfterFlow()},
    };
    // The outbox alone, a port over a fake line and over a pseudo-terminal;
    // a real stop of the peer only where the script is about stalls.
    const std::pair<const char*, uint8_t> lines[] = {{"outbox", 1}, {"fake_line", 2}, {"pty", 3}};
    for (const auto& [lineName, kind] : lines)
        for (const auto& [name, script] : scripts) {
            const bool stops = std::string(name) == "stalls" && kind != 1;
            Bytes in{uint8_t(kind | (stops ? 4 | StopKey(script) : 0))};
            Append(in, script);
            out.Write("fuzz_serial_chain", std::string("held_") + lineName + "_" + name, in);
        }
}

void SerialSeeds(SeedOut& out)
{
    ChainSeeds(out);
    HeldLineSeeds(out);
}

// ---- fuzz_online

// The identification answer: firmware version, the module type (series in
// the high half), width, height, capacity and GUI RAM at their offsets, little-endian.
Bytes HandshakeAnswer(uint32_t moduleType, uint16_t width, uint16_t height, size_t size = 36)
{
    Bytes a(std::max<size_t>(size, 32), 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            a[at + size_t(k)] = uint8_t(v >> (8 * k));
    };
    put32(0, 0x0103);
    put32(8, moduleType);
    a[16] = uint8_t(width), a[17] = uint8_t(width >> 8);
    a[18] = uint8_t(height), a[19] = uint8_t(height >> 8);
    put32(20, 16u << 20);
    put32(28, 0x8000);
    a.resize(size);
    return a;
}

// Flags (fuzz/online_fuzz.cpp): mode bits 0-1, log 4, answer 8, erase ack 16,
// packet acks 32, open 64, C series 128.
Bytes OnlineInput(uint8_t flags, uint16_t fileLength, const Bytes& answer, const Bytes& steps)
{
    Bytes in{flags, uint8_t(fileLength >> 8), uint8_t(fileLength), uint8_t(answer.size())};
    Append(in, answer);
    Append(in, steps);
    return in;
}

// A value write's operands after the control (fuzz/online_fuzz.cpp): the
// value, the float, the text and the four data fields.
Bytes OnlineValueWrite(uint32_t value, float real, const Bytes& text)
{
    const uint32_t bits = std::bit_cast<uint32_t>(real);
    Bytes b{uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value),
            uint8_t(bits >> 24),  uint8_t(bits >> 16),  uint8_t(bits >> 8),  uint8_t(bits),
            uint8_t(text.size())};
    Append(b, text);
    Append(b, {0, 12, 0, 30, 0, 45, 0, 3});
    return b;
}

void OnlineSeeds(SeedOut& out)
{
    const uint8_t usb = 1, uart = 2, log = 4, answers = 8, acksErase = 16, acksPackets = 32, open = 64, cSeries = 128;
    const uint8_t module = answers | acksErase | acksPackets | open;
    const Bytes h = HandshakeAnswer(0xBBBB0000 | 4300, 800, 480), c = HandshakeAnswer(0xAAAA0000 | 7000, 480, 272);
    // The second before the UART connect's reopening, then 56 ticks: the first request.
    const Bytes connect{0}, download{1}, ticks{6, 8};
    auto steps = [](std::initializer_list<Bytes> parts) {
        Bytes s;
        for (const Bytes& p : parts)
            Append(s, p);
        return s;
    };
    // Whole downloads: acknowledged packets over USB, raw streams over USB (C series) and the UART.
    out.Write("fuzz_online", "usb_packets", OnlineInput(usb | module | log, 100, h, steps({connect, download})));
    out.Write("fuzz_online", "usb_packets_empty", OnlineInput(usb | module, 0, h, steps({connect, download})));
    out.Write("fuzz_online", "usb_c_stream", OnlineInput(usb | module | cSeries, 3000, c, steps({connect, download})));
    out.Write("fuzz_online", "uart_stream", OnlineInput(uart | module | log, 2100, h, steps({connect, ticks, download})));
    out.Write("fuzz_online", "uart_document",
              OnlineInput(uart | module, 10, h, steps({connect, ticks, {11, 8, 0, 0}, {11, 10, 1, 0}})));
    // The stream's write fails at block 40, the device gone at block 3, a packet's write fails.
    out.Write("fuzz_online", "stream_fails",
              OnlineInput(usb | module | cSeries, 4000, c, steps({{14, 0, 40, 3}, connect, download, connect, download})));
    out.Write("fuzz_online", "stream_device_gone",
              OnlineInput(uart | module, 4000, h, steps({{14, 0, 3, 0}, connect, ticks, download, {10, 0}})));
    out.Write("fuzz_online", "packet_write_fails",
              OnlineInput(usb | module, 500, h, steps({connect, {9, 3, 3}, download, {9, 0, 0}, connect, download})));
    // The module answers by hand: short and long answers, acks unasked, stray bytes, a time-out.
    for (size_t n : {0, 34, 35, 36, 200}) {
        Bytes s = steps({connect, {3, uint8_t(n)}});
        Append(s, HandshakeAnswer(0xCCCC0000 | 1234, 320, 240, n));
        Append(s, steps({download, {4, 0x10}, {4, 0x12}, {4, 0x12}, {4, 0x12}, {4, 0x12}, {2, 5, 0x55, 0x02, 0x12, 0, 0x12}}));
        out.Write("fuzz_online", "answer_" + std::to_string(n), OnlineInput(usb | open | acksPackets, 90, {}, s));
    }
    out.Write("fuzz_online", "uart_times_out",
              OnlineInput(uart | open, 10, {}, steps({connect, {6, 255}, {6, 255}, {6, 255}, {6, 255}, {6, 255}})));
    // Over the UART the module's reports and answers show on the simulated screen.
    Bytes mirror = steps({{5, 0, 0x20, 1, 0, 0, 0}, {5, 1, 0x21, 1, 1, 0, 0}, {5, 2, 0x22, 0, 0, 0, 42},
                          {5, 3, 0x23, 0, 0, 0, 0}, {5, 4, 0x25, 0, 0, 0, 2}, {5, 5, 0x20, 2, 0, 0, 0},
                          {5, 0xF0, 0x12, 0xFF, 0, 1, 0, 0}, {15, 0xE0, 7, 0, 200, 0x10, 0, 75, 0, 100},
                          {15, 0xE9, 2, 0, 1}, {2, 7, 0x55, 0x05, 0xEB, 0, 0xAA, 0x55, 0x01}, {7}});
    out.Write("fuzz_online", "uart_mirror", OnlineInput(uart | open | log, 10, {}, mirror));
    // The line fails: a hang-up, a failed wait, read errors, the port closed and reopened, refused.
    out.Write("fuzz_online", "line_failures",
              OnlineInput(usb | open | log, 64, {}, steps({{8, 2, 3}, {2, 3, 1, 2, 3}, {8, 1, 4}, {8, 2, 0}, {10, 0},
                                                           {10, 1}, {10, 2}, {10, 3}, {8, 0, 0}, {13, 1}, {13, 0},
                                                           {13, 1}, {13, 2}, {9, 0, 3}, {11, 0, 0x5A, 0}})));
    // The panel's packets in each mode, during a download too.
    Bytes panel;
    for (uint8_t what = 0; what < 12; ++what) {
        Append(panel, {11, what, uint8_t(0x80 | what), what});
        if (what == 9)
            Append(panel, OnlineValueWrite(42, 1.5f, {}));
    }
    out.Write("fuzz_online", "panel", OnlineInput(usb | module | log, 200, h,
                                                  steps({panel, connect, {9, 7, 0}, download, panel, {12, 2}, panel,
                                                         {12, 0}, panel})));
    out.Write("fuzz_online", "panel_soft", OnlineInput(open | log, 200, h, steps({panel, {12, 3}, panel})));
    // The control-data page writes each of the page's controls, on-line and in soft simulation.
    const std::pair<uint32_t, Bytes> values[] = {{75, {}}, {1, {}}, {123, {}}, {0, {'a', 'b', 'c'}}, {2, {}}, {1, {}}};
    Bytes writes;
    for (uint8_t pick = 0; pick < std::size(values); ++pick) {
        Append(writes, {11, 9, 0x80, pick});
        Append(writes, OnlineValueWrite(values[pick].first, -2.25f, values[pick].second));
    }
    out.Write("fuzz_online", "value_writes", OnlineInput(usb | open | log, 10, {}, steps({writes, {12, 0}, writes})));
    // Another mode during a UART connect, its reopening and a download.
    out.Write("fuzz_online", "mode_during_connect",
              OnlineInput(uart | open, 10, {}, steps({connect, {12, 1}, ticks, {3, 36}, h, connect, {12, 2}, connect,
                                                     ticks, {12, 0}, {3, 36}, h})));
    out.Write("fuzz_online", "mode_during_erase",
              OnlineInput(uart | open | answers, 4000, h, steps({connect, ticks, download, {12, 1}, connect, download,
                                                                 {12, 2}})));
    out.Write("fuzz_online", "mode_during_packets",
              OnlineInput(usb | open | answers | acksErase, 100, h, steps({connect, download, {12, 2}, {4, 0x12}})));
    // The panel's erase of the document (C series), a download asked for while it waits for its
    // acknowledgement (refused), then the acknowledgement: the stream sends the document.
    out.Write("fuzz_online", "download_during_erase",
              OnlineInput(usb | open | acksPackets, 0, {}, steps({connect, {11, 0x44, 7, 0x12}, download, {4, 0x10}})));
    // The line holds a stream back within its fourth block (the port gives it
    // up 2 s later), then after the port's reopening all goes; over the UART
    // after 1024 bytes.
    out.Write("fuzz_online", "stream_held",
              OnlineInput(usb | module | cSeries, 4000, c,
                          steps({{16, 0, 100}, connect, download, {10, 0}, {10, 0}, connect, download})));
    out.Write("fuzz_online", "uart_stream_held",
              OnlineInput(uart | module, 2100, h, steps({connect, ticks, {16, 4, 0}, download})));
    // The driver still holds 320 bytes at the UART stream's end: it sends 8
    // every 10 ms and stops with 80 left, sends them all, or sends none.
    for (const auto& [name, end] : {std::pair{"stuck", Bytes{17, 40, 8, 10}}, std::pair{"sent", Bytes{17, 40, 8, 0}},
                                    std::pair{"silent", Bytes{17, 40, 0, 0}}})
        out.Write("fuzz_online", std::string("uart_slow_end_") + name,
                  OnlineInput(uart | module, 2100, h, steps({end, connect, ticks, download})));
    // Frames, then the device goes; the window is back 3 s later (all
    // dropped), 2 s later with a log of 500 ms a frame (two run), at once.
    const Bytes lateAll{18, 7, 1, 60, 0, 1}, lateSome{18, 3, 2, 40, 50, 1}, lateNone{18, 15, 3, 0, 0, 0};
    out.Write("fuzz_online", "line_gone_late_soft", OnlineInput(open | log, 10, {}, steps({lateAll, lateSome, lateNone})));
    out.Write("fuzz_online", "line_gone_late_usb", OnlineInput(usb | open, 10, {}, steps({lateSome, {18, 5, 1, 61, 0, 0}})));
    out.Write("fuzz_online", "line_gone_late_uart", OnlineInput(uart | log, 10, {}, steps({lateAll, {18, 2, 9, 59, 0, 1}})));
}

// ---- fuzz_fonts

void FontSeeds(SeedOut& out)
{
    const std::vector<Bytes> texts = {
        {'H', 'e', 'l', 'l', 'o', ',', ' ', 'W', 'o', 'r', 'l', 'd', '!'},
        {0xC4, 0xE3, 0xBA, 0xC3, ' ', 'O', 'K', 0xA3, 0xA1},
        {0x81, 0x40, 'g', 'y', 0xFE, 0xFE, 0xC4},
    };
    for (uint8_t face = 0; face < 3; ++face)
        for (size_t t = 0; t < texts.size(); ++t) {
            Bytes in{face, uint8_t(t == 0), uint8_t(12 + 4 * t), uint8_t(16 + 4 * face)};
            for (uint16_t v : {uint16_t(2), uint16_t(4), uint16_t(150), uint16_t(40)})
                PutU16Le(in, v);
            in.push_back(uint8_t(0x11 * t));
            in.push_back(200);
            Append(in, texts[t]);
            out.Write("fuzz_fonts", "face" + std::to_string(face) + "_text" + std::to_string(t), in);
        }
}

// ---- the single-format targets

// The artwork in one PNG colour type and bit depth: grey from the green
// channel, the palette's index from the top bits, samples widened to 16 bits
// by repeating the byte.
tavi::test::PngPixels PngPixelsOf(uint32_t w, uint32_t h, const std::vector<uint32_t>& argb, uint8_t colourType,
                                  uint8_t depth)
{
    tavi::test::PngPixels px(w, h, colourType, depth);
    for (uint32_t i = 0; i < w * h; ++i) {
        const uint32_t p = argb[i];
        const uint64_t a = p >> 24, r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        const auto wide = [depth](uint64_t v) { return depth == 16 ? v * 257 : v >> (8 - depth); };
        const unsigned bits = depth == 16 ? 16 : 8;
        uint64_t value = 0;
        switch (colourType) {
        case 0: value = wide(g); break;
        case 2: value = wide(r) << (2 * bits) | wide(g) << bits | wide(b); break;
        case 3: value = (r >> 5 << 5 | g >> 5 << 2 | b >> 6) >> (8 - depth); break;
        case 4: value = wide(g) << bits | wide(a); break;
        default: value = wide(r) << (3 * bits) | wide(g) << (2 * bits) | wide(b) << bits | wide(a); break;
        }
        px.SetPixel(i % w, i / w, value);
    }
    return px;
}

// Every colour type at the depths the loader converts (grey 1-16, grey with
// alpha 8 and 16, RGB 8 and 16, palette 1-8, RGBA 8 and 16), plain with the
// adaptive filter and interlaced with every filter in turn; some with a
// transparent colour (tRNS).
void PngSeeds(SeedOut& out)
{
    const uint32_t w = 19, h = 13;
    const auto art = Artwork(w, h, 6);
    struct Kind {
        uint8_t colourType, depth;
        bool transparent;
    };
    const Kind kinds[] = {{0, 1, false}, {0, 2, false}, {0, 8, false}, {0, 16, false}, {0, 16, true},
                          {4, 8, false}, {4, 16, false}, {2, 8, false},  {2, 8, true},   {2, 16, false},
                          {6, 8, false}, {6, 16, false}, {3, 1, false},  {3, 2, false},  {3, 4, false},
                          {3, 8, false}, {3, 8, true}};
    for (const Kind& k : kinds) {
        const tavi::test::PngPixels px = PngPixelsOf(w, h, art, k.colourType, k.depth);
        tavi::test::PngEncodeOptions options;
        if (k.colourType == 3)
            for (unsigned i = 0; i < (1u << k.depth); ++i)
                options.palette.insert(options.palette.end(), {uint8_t(i * 37), uint8_t(i * 91), uint8_t(255 - i)});
        if (k.transparent) {
            Bytes trns;
            if (k.colourType == 3)
                for (unsigned i = 0; i < 100; ++i)
                    trns.push_back(uint8_t(i * 5));
            else
                trns = k.colourType == 0 ? Bytes{0x12, 0x34} : Bytes{0, 0x80, 0, 0x40, 0, 0x20};
            options.chunksBeforeIdat.push_back(tavi::test::PngChunk("tRNS", trns));
        }
        const std::string name = "type" + std::to_string(k.colourType) + "_depth" + std::to_string(k.depth) +
                                 (k.transparent ? "_trns" : "");
        options.filters = {tavi::test::kPngAdaptiveFilter};
        out.Write("fuzz_png", name, tavi::test::EncodePng(px, options));
        options.interlaced = true;
        options.filters = {0, 1, 2, 3, 4};
        out.Write("fuzz_png", name + "_interlaced", tavi::test::EncodePng(px, options));
    }
}

void FormatSeeds(SeedOut& out)
{
    const auto art = Artwork(33, 21, 4);
    out.Write("fuzz_png", "rgba", PngOf(33, 21, art));
    tavi::test::PngPixels grey(17, 9, 0, 4);
    for (uint32_t y = 0; y < 9; ++y)
        for (uint32_t x = 0; x < 17; ++x)
            grey.SetPixel(x, y, (x + y) & 15);
    tavi::test::PngEncodeOptions interlaced;
    interlaced.interlaced = true;
    interlaced.filters = {0, 1, 2, 3, 4};
    out.Write("fuzz_png", "grey4_interlaced", tavi::test::EncodePng(grey, interlaced));
    PngSeeds(out);
    out.Write("fuzz_jpeg", "colour", JpegOf(33, 21, art));
    Bytes grey8;
    for (uint32_t p : art)
        grey8.push_back(uint8_t(p));
    out.Write("fuzz_jpeg", "grey_progressive", tavi::test::EncodeJpeg(33, 21, 1, grey8, 70, true));
    out.Write("fuzz_bmp", "bgr24", BmpOf(33, 21, art, 24));
    out.Write("fuzz_bmp", "palette8", BmpOf(33, 21, art, 8));
    out.Write("fuzz_resource_loader", "small", SmallDocument(936).Build());
    Bytes scanned{0x00, 0x00};
    Append(scanned, SerialStream());
    out.Write("fuzz_frame_scanner", "frames", scanned);
}


// ---- The control targets (fuzz_controls, fuzz_page_engine, fuzz_page_actions, fuzz_executor)

// One page of records of one control class, maybe with elements before
// them, and a script that the control targets play before the one every
// page gets.
struct ClassPage {
    std::string name;
    std::vector<Bytes> frames;
    Bytes script;
};

// ---- Script steps (op codes in fuzz/control_rig.cpp)

// A press and a release at the middle of the shown page's control k.
Bytes TapBody(uint8_t k)
{
    return {0, k, 1, 0, 0, 0, k, 0, 0, 0};
}

// A touch of kind 1 release, 2 press or 3 drag at a point of the screen.
Bytes TouchAt(uint8_t kind, uint16_t x, uint16_t y)
{
    return {1, uint8_t(kind + 2), uint8_t(x >> 8), uint8_t(x), uint8_t(y >> 8), uint8_t(y)};
}

// Taps on keys of the open keypad or keyboard, by their index (control_rig.cpp: PopupKeyPoint).
Bytes PopupTaps(std::initializer_list<uint8_t> keys)
{
    Bytes s;
    for (uint8_t k : keys)
        Append(s, {16, k, 0});
    return s;
}

// ---- Page elements

Bytes ElementFrame(uint8_t cmd, std::initializer_list<uint16_t> words, const Bytes& tail = {})
{
    Bytes data;
    for (uint16_t w : words)
        data.insert(data.end(), {uint8_t(w >> 8), uint8_t(w)});
    Append(data, tail);
    return tavi::EncodeFrame(cmd, data);
}

// The items of the control targets' resource (fuzz/control_rig.h).
constexpr uint16_t kKeypadItem = 6;
constexpr uint16_t kKeyboardItem = 7;

// 0x50: the item, the input mode, the text's font and colour; placed: also
// the vector size, the placed flag and the position (LEN 15).
Bytes KeypadElement(uint8_t mode, std::optional<std::pair<uint16_t, uint16_t>> placedAt = {})
{
    Bytes data{uint8_t(kKeypadItem >> 8), uint8_t(kKeypadItem), mode, 0x80, 0x01, 0xFF, 0xE0};
    if (placedAt)
        data.insert(data.end(), {0, 0, 1, uint8_t(placedAt->first >> 8), uint8_t(placedAt->first),
                                 uint8_t(placedAt->second >> 8), uint8_t(placedAt->second)});
    return tavi::EncodeFrame(0x50, data);
}

// 0x70: the item, the edit line's second font, font and colour, the candidate
// line's the same, the vector flag.
Bytes KeyboardElement(uint16_t editFont, uint16_t candidateFont)
{
    return ElementFrame(0x70, {kKeyboardItem, 0xFFFF, editFont, 0x0000, 0xFFFF, candidateFont, 0x001F}, {0});
}

// One frame of every element kind the page engine draws or loads, and one
// it only counts.
std::vector<Bytes> EveryElement()
{
    Bytes text{0, 4, 0, 4, 0, 80, 0, 30, 0x11, 0x11};
    Append(text, {'F', 'u', 'z', 'z', 0xD6, 0xD0, 0xCE, 0xC4});
    return {
        ElementFrame(0x84, {}, {0x02, 0xF8, 0x00}),               // draw mode: width 2, red
        ElementFrame(0x02, {2, 2, 90, 60}),                         // line
        ElementFrame(0x03, {4, 4, 50, 40}),                         // rectangle
        ElementFrame(0x04, {10, 10, 30, 20}),                       // filled rectangle
        ElementFrame(0x09, {40, 8, 0}),                             // pictures: RGB565, run-length, palette,
        ElementFrame(0x09, {0, 30, 4}),                             //   PNG, JPEG, and an item that is none
        ElementFrame(0x09, {50, 30, 5}),
        ElementFrame(0x09, {60, 2, 8}),
        ElementFrame(0x09, {70, 40, 9}),
        ElementFrame(0x09, {1, 1, 300}),
        ElementFrame(0x81, {0x8001, 0xFFE0}),                       // font, and a vector font named
        ElementFrame(0x81, {0x4001, 0x07E0, 16}),
        tavi::EncodeFrame(0x0C, text),                              // text in a box
        KeypadElement(0),
        KeyboardElement(0x8000, 0x8001),
        ElementFrame(0x96, {0, 0, 95, 63, 0x001F, 0xFFFF, 0x8000, 0x8001}), // print area
        ElementFrame(0x33, {1, 2, 3}),                              // not an element
    };
}

ClassPage ElementsPage()
{
    return {"elements", EveryElement(), {}};
}

// Grid cell k of a 240 x 160 screen, 56 x 36 pixels; ids from 100 on, so
// that the controls' timers run.
tavi::test::RecordRect Cell(size_t k)
{
    auto x = uint16_t(k % 4 * 60), y = uint16_t(k / 4 % 4 * 40);
    return {x, y, uint16_t(x + 55), uint16_t(y + 35)};
}

uint16_t IdOf(size_t k)
{
    return uint16_t(100 + k);
}

template <class Record, class Build>
ClassPage PageOf(const std::string& name, std::vector<Record> records, Build build)
{
    ClassPage page{name, {}};
    for (size_t k = 0; k < records.size(); ++k) {
        records[k].id = IdOf(k);
        records[k].rect = Cell(k);
        page.frames.push_back(build(records[k]));
    }
    return page;
}

ClassPage ProgressBarPage()
{
    using R = tavi::test::ProgressBarRecord;
    std::vector<R> r(8);
    r[1].report = 0;                                             // LEN 24
    r[2].link = 101;                                             // 25
    r[3].link = 102, r[3].report = 1;                            // 26
    r[4].link = 0xFFFF, r[4].valueBox = 107;                     // 27
    r[5].link = 100, r[5].valueBox = 107, r[5].report = 1;       // 28
    r[6].link = 0xFFFF, r[6].valueBox = 107, r[6].gap = 1, r[6].report = 1; // 29
    r[6].style = 9, r[6].background = 2, r[6].fill = 3;
    r[1].direction = 1, r[2].style = 12, r[3].style = 16, r[0].margins = 0x21;
    auto page = PageOf("progress_bar", r, tavi::test::ProgressBarRecordFrame);
    tavi::test::NumberBoxRecord box{.id = 107, .rect = Cell(7)};
    page.frames.back() = tavi::test::NumberBoxRecordFrame(box);
    return page;
}

ClassPage SliderPage()
{
    std::vector<tavi::test::SliderRecord> r(6);
    for (size_t k = 0; k < r.size(); ++k) {
        r[k].kind = uint8_t(k % 3);
        r[k].orientation = uint8_t(k / 3);
        r[k].trackPicture = 2, r[k].fillPicture = 0, r[k].thumbPicture = 1;
        r[k].pictureThumbWidth = 16, r[k].pictureThumbHeight = 16;
        r[k].frameWidth = uint8_t(k), r[k].bevel = uint8_t(k & 1);
        if (k & 1)
            r[k].report = 1; // LEN 54
    }
    r[2].link = 100;
    return PageOf("slider", r, tavi::test::SliderRecordFrame);
}

ClassPage DialPage()
{
    std::vector<tavi::test::DialRecord> r(4);
    for (size_t k = 0; k < r.size(); ++k) {
        r[k].centreX = uint16_t(Cell(k).x0 + 28), r[k].centreY = uint16_t(Cell(k).y0 + 18);
        r[k].needleLength = 16, r[k].needleKind = uint8_t(k & 1);
    }
    r[1].reportToMcu = 0;                            // LEN 39
    r[2].reportToMcu = 1, r[2].transparent = 1;      // LEN 40
    r[3].needlePicture = 1, r[3].pivotX = 8, r[3].pivotY = 8, r[3].startAngle = 3000, r[3].endAngle = 600;
    r[3].link = 100;
    return PageOf("dial", r, tavi::test::DialRecordFrame);
}

ClassPage TouchAreaPage()
{
    std::vector<tavi::test::TouchAreaRecord> r(6);
    for (auto& a : r)
        a.caption = {'O', 'K'};
    r[1].reportToMcu = 0;
    r[2].vectorSize = 16;
    r[3].cornerRadius = 6, r[3].faceStyle = 1;
    r[4].captionLength = 40;
    r[5].caption = {0xC8, 0xB7, 0xB6, 0xA8}, r[5].reportFlags = 0x01, r[5].pressedLook = 0;
    return PageOf("touch_area", r, tavi::test::TouchAreaRecordFrame);
}

ClassPage PictureButtonPage()
{
    std::vector<tavi::test::PictureButtonRecord> r(8);
    const uint8_t kinds[] = {0, 1, 2, 3, 4, 4, 0, 3};
    for (size_t k = 0; k < r.size(); ++k)
        r[k].kind = kinds[k];
    r[1].link = 100;
    r[2].link = 0xFFFF, r[2].reportToMcu = 0;
    r[3].disabledPicture = 4;
    r[4].link = 105, r[4].transparent = 1;
    r[5].link = 104, r[5].transparent = 0, r[5].mergeMode = 1;
    r[6].toggleState = 1, r[6].mergeMode = 1;
    return PageOf("picture_button", r, tavi::test::PictureButtonRecordFrame);
}

ClassPage NumberBoxPage()
{
    std::vector<tavi::test::NumberBoxRecord> r(8);
    for (size_t k = 0; k < r.size(); ++k) {
        r[k].format = uint8_t(k % 6);
        r[k].touchLook = uint8_t(k & 1), r[k].frameKind = uint8_t(k % 3);
        r[k].minValue = k == 1 ? -500 : 0, r[k].maxValue = 99999, r[k].decimals = uint8_t(k % 3);
    }
    r[1].reportOnly = 1;                                           // LEN 34
    r[2].link = 100;                                               // 35
    r[3].link = 0xFFFF, r[3].report = 0;                           // 36
    r[4].fontKind = 2, r[4].vectorSize = 16;                       // 39
    r[5].link = 104, r[5].report = 1, r[5].fontKind = 0, r[5].vectorSize = 0;
    return PageOf("number_box", r, tavi::test::NumberBoxRecordFrame);
}

std::vector<tavi::test::TimeDisplayRecord> ClockRecords()
{
    std::vector<tavi::test::TimeDisplayRecord> r(6);
    for (size_t k = 0; k < r.size(); ++k)
        r[k].clockMode = uint8_t(k % 3), r[k].format = uint8_t(k * 2), r[k].frameKind = uint8_t(k * 3);
    r[1].vectorFlag = 0;                    // LEN 29
    r[2].vectorFlag = 1, r[2].vectorSize = 16;
    r[3].secondFont = 0x8002;
    return r;
}

ClassPage QrPage()
{
    std::vector<tavi::test::QrDisplayRecord> r(4);
    r[0].text = {'H', 'E', 'L', 'L', 'O'};
    r[1].text = {0xD6, 0xD0, 0xCE, 0xC4, '1', '2', '3'}, r[1].leaveMargins = 1;
    r[2].sharedText = 1, r[2].sourceId = 100;
    r[3].text = {'x'}, r[3].textCount = 60, r[3].maxLength = 2;
    return PageOf("qr_display", r, tavi::test::QrDisplayRecordFrame);
}

// Number boxes on a page with a keypad: tapping one opens the keypad beside
// it; the script types, takes back, commits and closes on each box.
ClassPage KeypadPage()
{
    std::vector<tavi::test::NumberBoxRecord> r(6);
    for (size_t k = 0; k < r.size(); ++k) {
        r[k].format = uint8_t(k % 6);
        r[k].touchLook = 1, r[k].frameKind = uint8_t(k % 3);
        r[k].minValue = k == 1 ? -500 : 0, r[k].maxValue = k == 2 ? 99 : 99999, r[k].decimals = uint8_t(k % 3);
        r[k].report = 1;
    }
    auto page = PageOf("keypad", r, tavi::test::NumberBoxRecordFrame);
    page.frames.insert(page.frames.begin(), KeypadElement(uint8_t(1)));
    // Keys by index: 7 9 < 4 5 6 C 1 2 3 - 0 . OK X (the labelled keypad
    // without its 8). A script plays at most 200 steps: four boxes.
    for (uint8_t k = 0; k < 4; ++k) {
        Append(page.script, TapBody(k));
        Append(page.script, PopupTaps({7, 8, 12, 11, 2, 10, 9, 12, 3, 6, 13}));
        Append(page.script, TapBody(k));
        Append(page.script, PopupTaps({10, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2, 14}));
        Append(page.script, TapBody(k));
        Append(page.script, {16, 5, 2, 16, 6, 3, 16, 6, 1}); // press a key, drag to the next, release
        Append(page.script, TouchAt(1, 239, 159));             // a release off the keypad closes it
    }
    return page;
}

// The same boxes with a keypad the page places: its keys act on the box
// that was tapped last, through the focus.
ClassPage PlacedKeypadPage()
{
    ClassPage page = KeypadPage();
    page.name = "keypad_placed";
    page.frames.front() = KeypadElement(0, std::pair<uint16_t, uint16_t>{170, 90});
    page.script.clear();
    for (uint8_t k = 0; k < 6; ++k) {
        Append(page.script, TapBody(k));
        Append(page.script, PopupTaps({7, 8, 2, 12, 11, 6, 3, 13}));
        Append(page.script, {15, uint8_t(k & 1)}); // number-key mode on, then off
        Append(page.script, PopupTaps({14, 4, 10}));
    }
    return page;
}

// Number boxes edited with the module's keys in spin mode: TAB focuses,
// Enter edits, UP and DOWN turn the character under the caret, LEFT and
// RIGHT move it (past either end too), digits, the point and the minus sign
// type; Enter ends the edit.
ClassPage SpinPage()
{
    std::vector<tavi::test::NumberBoxRecord> r(6);
    for (size_t k = 0; k < r.size(); ++k) {
        r[k].format = uint8_t(k % 6), r[k].touchLook = 1, r[k].frameKind = uint8_t(k & 1);
        r[k].minValue = k % 2 ? -500 : 0, r[k].maxValue = k == 2 ? 99 : 99999, r[k].decimals = uint8_t(k % 3);
    }
    auto page = PageOf("number_box_spin", r, tavi::test::NumberBoxRecordFrame);
    // Key picks (control_rig.cpp): 0 TAB, 1 UP, 2 Enter, 3 LEFT, 4 DOWN, 5 RIGHT, 6 backspace, 7 Del,
    // 10-19 the digits, 20 the point, 21 the minus sign.
    Append(page.script, {15, 0});
    for (uint8_t k = 0; k < r.size(); ++k)
        for (uint8_t key : {0, 2, 1, 1, 1, 5, 4, 4, 5, 5, 5, 1, 3, 3, 4, 21, 20, 15, 5, 5, 5, 5, 1, 4, 2})
            Append(page.script, {2, key, 0});
    return page;
}

// String boxes of every input type on a page with a keyboard, one with a
// keyboard element of its own. Keys by index (control_rig.cpp): the shown
// page's keys, then the two paging keys, then the nine candidate slots.
ClassPage KeyboardPage()
{
    std::vector<tavi::test::StringBoxRecord> r(9);
    for (size_t k = 0; k < r.size(); ++k) {
        r[k].inputType = uint8_t(1 + k % 8);
        r[k].maxLength = uint8_t(k == 5 ? 4 : 40);
        r[k].reportToMcu = 1;
        r[k].frameKind = uint8_t(k % 3);
    }
    r[8].inputType = 3, r[8].keyboardElement = 1;
    auto page = PageOf("keyboard", r, tavi::test::StringBoxRecordFrame);
    page.frames.insert(page.frames.begin(), {KeyboardElement(0x8001, 0x8001), KeyboardElement(0x8000, 0x8000)});
    Bytes& s = page.script;
    // Pinyin (type 3, box 2): page 0 is a-z (0-25), backspace 26, clear 27,
    // commit 28, close 29, shift 30, the page keys 144-146 at 31-33, 160-162
    // and two more; the paging keys 39 and 40, the slots that show a
    // candidate from 41. Then the symbol pages 1 (shift at 11) and 2 (145 at
    // 8), the letters of pages 3 and 4 (146 at 30 and 14), back to pinyin
    // (144 at 28 on page 3).
    Append(s, TapBody(2));
    Append(s, PopupTaps({25, 7, 14, 13, 6, 40, 40, 39, 41, 13, 8, 41, 26, 26, 8, 41, 32, 0, 1, 2, 5, 11, 0, 1,
                         8, 31, 10, 11, 30, 0, 1, 14, 28, 10, 28}));
    Append(s, TapBody(8)); // its own keyboard, then the page's again
    Append(s, PopupTaps({18, 8, 41, 34, 35, 37, 38, 27, 29}));
    // IPv4 (type 7, box 6) on page 5: digits 0-9, '+' 10, '-' 11, '.' 12,
    // blank 13, 'x' 14, backspace 15, clear 16, commit 17, close 18.
    Append(s, TapBody(6));
    Append(s, PopupTaps({1, 9, 2, 12, 1, 6, 8, 13, 1, 12, 2, 5, 6, 15, 5, 12, 12, 17}));
    Append(s, TapBody(6));
    Append(s, PopupTaps({1, 0, 12, 1, 17}));
    // IPv6 (type 8, box 7) on page 3: digits 0-9, a-g 10-16, '+' 17, '-' 18,
    // '.' 19, blank 20, ':' 21, 200 22, backspace 23, clear 24, commit 25.
    Append(s, TapBody(7));
    Append(s, PopupTaps({15, 14, 8, 0, 21, 21, 1, 21, 21, 23, 10, 11, 12, 13, 16, 21, 20, 25}));
    // Numbers (type 1), ASCII, passwords: type, shift, page keys, commit or close.
    for (uint8_t k : {0, 1, 3, 4, 5}) {
        Append(s, TapBody(k));
        Append(s, PopupTaps({1, 11, 12, 2, 19, 14, 3, 4, 27, 0, 1, 28, 29, 30, 5, 6, uint8_t(k == 4 ? 26 : 25)}));
    }
    Append(s, TapBody(0));
    Append(s, TouchAt(1, 239, 159)); // a release off the keyboard closes it
    return page;
}

// Charts with room for samples: lines from the left and from the right,
// columns opaque and see-through, one to four channels, one holding its
// samples back. The script writes enough samples to scroll each chart.
ClassPage WaveformPage()
{
    std::vector<tavi::test::WaveFormRecord> r(6);
    const uint8_t styles[] = {0, 1, 2, 2, 0, 1};
    const uint8_t channels[] = {1, 2, 2, 4, 4, 3};
    const uint8_t steps[] = {3, 4, 2, 1, 3, 5}; // room for 18, 14, 6, 5, 18 and 11 samples
    for (size_t k = 0; k < r.size(); ++k) {
        r[k].style = styles[k], r[k].channels = channels[k], r[k].step = steps[k];
        r[k].gridX = uint8_t(k % 2 ? 8 : 0), r[k].gridY = uint8_t(k % 3 ? 6 : 0);
        r[k].backColor = 0x0010, r[k].gridColor = 0x8410;
        r[k].colors = {0xF800, 0x07E0, 0xFFE0, 0xF81F};
    }
    r[2].seeThrough = 0, r[2].columnWidth = 3, r[2].columnPitch = 9;
    r[3].seeThrough = 1, r[3].columnWidth = 1, r[3].columnPitch = 12;
    r[4].hold = 1;
    auto page = PageOf("waveform", r, tavi::test::WaveFormRecordFrame);
    Bytes& s = page.script;
    for (uint8_t n = 0; n < 25; ++n) // a script plays at most 200 steps
        for (uint8_t k = 0; k < r.size(); ++k) {
            Append(s, {4, 0, k, 8});
            for (uint8_t ch = 0; ch < 4; ++ch) {
                const double v = 18 + 17 * std::sin(0.3 * n + ch + k);
                const auto sample = uint16_t(n % 23 == 0 ? 900 : v);
                Append(s, {uint8_t(sample >> 8), uint8_t(sample)});
            }
        }
    Append(s, {6, 4, 3});                                // the held samples drawn
    Append(s, {11, 0, 0, 0, 0, 0, 0, 255, 255});        // a pop-up over the screen: samples held
    for (uint8_t k = 0; k < r.size(); ++k)
        Append(s, {4, 0, k, 4, 0, 5, 0, 30});
    Append(s, {11, 2, 3, 0});                            // closed: the next update draws them
    Append(s, {9, 1, 0, 0, 0, 0, 0, 0, 5, 0, 10, 0, 15, 0, 20, 0, 0, 0, 9}); // a panel write
    return page;
}

// Lists of more items than the screen shows: the open list pages. The
// script opens each and touches its rows from top to bottom.
ClassPage DropDownPage()
{
    std::vector<tavi::test::DropDownListRecord> r(3);
    for (size_t k = 0; k < r.size(); ++k) {
        for (int i = 0; i < 24; ++i)
            r[k].items.push_back("item" + std::to_string(i));
        r[k].report = 1;
        r[k].initialIndex = uint8_t(k * 9);
    }
    r[1].pitchFromHeight = 1;
    r[2].items.push_back({char(0xD6), char(0xD0), char(0xCE), char(0xC4)});
    auto page = PageOf("drop_down_paged", r, tavi::test::DropDownListRecordFrame);
    for (uint8_t k = 0; k < r.size(); ++k)
        for (uint16_t y = 2; y < 160; y += 10) {
            Append(page.script, TapBody(k));
            Append(page.script, TouchAt(2, uint16_t(Cell(k).x1 + 20), y)); // the list opens right of the box
            Append(page.script, TouchAt(1, uint16_t(Cell(k).x1 + 20), y));
        }
    return page;
}

// The input dispatcher's paths on one control of every kind, with the
// page's keypad and keyboard: the mouse pressed on each control, dragged
// off the screen (which releases it) and released off it, a move without a
// press; TAB round the page with Enter pressed, released and clicked, UP and
// DOWN, Esc; the keys and a select the MCU sends, which a touch module
// ignores; a control selected by id and deselected; the keypad, the keyboard
// and the drop-down list opened by a tap and worked by their keys, the list
// also by the module's keys. Key picks (control_rig.cpp): 0 TAB, 1 UP,
// 2 Enter, 4 DOWN, 9 Esc, 10-19 the digits; event % 3: 0 click, 1 release,
// 2 press, from the MCU when bit 2 is set (4 release, 5 press, 6 click).
ClassPage DispatchPage()
{
    using namespace tavi::test;
    ClassPage page{"dispatch", {KeypadElement(0), KeyboardElement(0x8001, 0x8001)}};
    std::vector<Bytes> records = {
        ProgressBarRecordFrame({.id = IdOf(0), .rect = Cell(0)}),
        WaveFormRecordFrame({.id = IdOf(1), .rect = Cell(1)}),
        AnimationRecordFrame({.id = IdOf(2), .rect = Cell(2), .last = 3}),
        TimeDisplayRecordFrame({.id = IdOf(3), .rect = Cell(3)}),
        DateDisplayRecordFrame({.id = IdOf(4), .rect = Cell(4)}),
        DialRecordFrame({.id = IdOf(5), .rect = Cell(5)}),
        SliderRecordFrame({.id = IdOf(6), .rect = Cell(6)}),
        QrDisplayRecordFrame({.id = IdOf(7), .rect = Cell(7), .text = {'T', 'a', 'v', 'i'}}),
        TouchAreaRecordFrame({.id = IdOf(8), .rect = Cell(8), .caption = {'O', 'K'}}),
        PictureButtonRecordFrame({.id = IdOf(9), .rect = Cell(9)}),
        NumberBoxRecordFrame({.id = IdOf(10), .rect = Cell(10), .touchLook = 1, .maxValue = 9999}),
        StringBoxRecordFrame({.id = IdOf(11), .rect = Cell(11), .inputType = 3}),
        DropDownListRecordFrame({.id = IdOf(12), .rect = Cell(12), .items = {"one", "two", "three"}}),
    };
    page.frames.insert(page.frames.end(), records.begin(), records.end());
    Bytes& s = page.script;
    for (uint8_t k = 0; k < 13; ++k)
        Append(s, {0, k, 1, 0, 0, 0, k, 2, 20, 4, 0, k, 0, 0, 0}); // press, drag, release
    Append(s, {0, 6, 1, 0, 0, 1, 2, 0xFF, 0xF6, 0, 50});           // the slider dragged off the left edge
    Append(s, {0, 8, 1, 0, 0, 1, 0, 0x01, 0x2C, 0, 20});           // the button released right of the screen
    Append(s, {1, 2, 0, 10, 0, 10, 1, 1, 0x01, 0x2C, 0, 10});      // a move unpressed, a press off the screen
    for (uint8_t k = 0; k < 14; ++k)                              // TAB round the page and past its end
        Append(s, {2, 0, 0, 2, 2, 2, 2, 2, 1, 2, 2, 0, 2, 4, 0, 2, 1, 0});
    Append(s, {2, 9, 0, 2, 9, 0});                                 // Esc: the focus goes
    Append(s, {2, 0, 6, 2, 2, 6, 17, 8, 0});                       // from the MCU
    for (uint8_t k : {8, 9, 10, 12})
        Append(s, {17, k, 1, 2, 2, 2, 2, 2, 1, 2, 4, 0, 2, 2, 0}); // selected, Enter, DOWN, Enter
    Append(s, {17, 0xF0, 0xFF, 0xFF, 1});                          // deselected
    Append(s, TapBody(10));
    Append(s, PopupTaps({7, 8, 12, 2, 13}));                       // the keypad
    Append(s, TapBody(11));
    Append(s, PopupTaps({0, 14, 13, 41, 26, 28}));                 // the keyboard
    Append(s, TapBody(12));
    Append(s, TouchAt(2, uint16_t(Cell(12).x1 + 20), 10));          // the list's rows
    Append(s, TouchAt(1, uint16_t(Cell(12).x1 + 20), 30));
    return page;
}

std::vector<ClassPage> ClassPages()
{
    return {ProgressBarPage(), SliderPage(), DialPage(), TouchAreaPage(), PictureButtonPage(), NumberBoxPage(),
            PageOf("time_display", ClockRecords(), tavi::test::TimeDisplayRecordFrame),
            PageOf("date_display", ClockRecords(), tavi::test::DateDisplayRecordFrame), QrPage(),
            SpinPage(), KeypadPage(), PlacedKeypadPage(), KeyboardPage(), WaveformPage(), DropDownPage(), ElementsPage(),
            DispatchPage()};
}

// Every class of the program's table, also those no builder above knows:
// records of every LEN from 1 to 64 with a patterned tail.
std::vector<ClassPage> TablePages()
{
    std::vector<ClassPage> pages;
    for (const tavi::BodyClass& c : tavi::BodyClassTable()) {
        ClassPage page{"table_" + std::to_string(c.type), {}};
        for (size_t len = 1; len <= 64; len += 3) {
            tavi::test::RecordRect rect = Cell(len / 3);
            Bytes payload{c.type, 0, uint8_t(IdOf(len / 3))};
            for (uint16_t v : {rect.x0, rect.y0, rect.x1, rect.y1})
                payload.insert(payload.end(), {uint8_t(v >> 8), uint8_t(v)});
            for (size_t k = 0; payload.size() < len - 1; ++k)
                payload.push_back(uint8_t(k * 37 + 1));
            payload.resize(len - 1);
            page.frames.push_back(tavi::EncodeFrame(0xE0, payload));
        }
        pages.push_back(page);
    }
    return pages;
}

// The records in the input layout of fuzz/control_rig.h: the payload as it
// stands (selector 0xE0), so the seed keeps the builder's type; an element
// as selector 0xFF and its command.
Bytes RecordsInput(const std::vector<Bytes>& frames)
{
    Bytes out{uint8_t(std::min<size_t>(frames.size(), 255))};
    for (const Bytes& frame : frames) {
        tavi::FrameLayout f = tavi::ReadFrameLayout(frame, 0, tavi::FrameRules::PageData);
        size_t n = std::min<size_t>(f.dataLength(), 255);
        const uint8_t cmd = frame[f.cmdOffset];
        if (cmd == 0xE0)
            out.push_back(0xE0);
        else
            out.insert(out.end(), {0xFF, cmd});
        out.push_back(uint8_t(n));
        out.insert(out.end(), frame.begin() + ptrdiff_t(f.dataOffset()),
                   frame.begin() + ptrdiff_t(f.dataOffset() + n));
    }
    return out;
}

// A script that reaches each control: press, drag and release on it, a
// touch off the screen, TAB and keys, ticks, writes, reads, state and value
// operations, a panel write, a pop-up, page steps (op codes in control_rig.cpp).
Bytes ControlScript(size_t count)
{
    Bytes s;
    for (uint8_t k = 0; k < count; ++k) {
        Append(s, {0, k, 1, 0, 0, 0, k, 2, 5, 3, 0, k, 0, 0xF0, 0}); // press, drag, release at it
        Append(s, {2, 0, 0, 2, 2, 2, 2, 2, 1});                       // TAB, Enter press and release
        Append(s, {15, uint8_t(k & 1), 2, 1, 0, 2, 11, 0, 2, 20, 0, 2, 12, 0, 2, 21, 0, 2, 6, 0, 2, 7, 0});
        Append(s, {2, 3, 0, 2, 4, 0, 2, 5, 0, 2, 8, 0, 2, 0xC5, 0, 0x41, 2, 2, 0, 2, 9, 0}); // arrows, Clr, garbage
        Append(s, {3, uint8_t(2 * k), 3, uint8_t(2 * k + 1)});        // ticks, covered and not
        Append(s, {4, 0, k, 2, 0, 42, 4, 1, k, 4, 0, 0, 0, 7});       // writes, mirrored and not
        Append(s, {5, k, 0, 6, k, 2, 6, k, 1, 6, k, 3});              // read, hide, show, draw pending
        Append(s, {7, k, 1, 0, 0, 0, 0, 5, 7, k, 0, 1, 0x40, 0x20, 0, 0, 8, k, 2, 2, 'h', 'i'});
        Append(s, {9, k, 0x3F, 0x80, 0, 0, 2, 'a', 'b', 0, 1, 0, 2, 0, 3, 0, 4, 0, 0, 0, 9});
        Append(s, {18, k, 1, 0, 0, 0x01, 0x2C, 18, k, 0xFF, 0xFF, 0xFF, 0xFF, 0xFB}); // the page's Set
        Append(s, {11, 0, k, 0, 10, 0, 10, 40, 40, 1, 0, 0, 11, 1});  // pop-up over it, touch, close
        Append(s, {13, k, 1, 0, 0, 1, 14, k, 0, 0, 0, 0, 200, 150});   // a report, a redraw
    }
    Append(s, {1, 1, 0xFF, 0xF0, 0x00, 0x10, 1, 2, 0, 5, 0, 5, 1, 0, 0x01, 0x00, 0x00, 0xC8}); // off screen
    Append(s, {15, 1, 2, 0x30, 0, 2, 0x1B, 0, 2, 0, 0});                // number keys, Esc
    Append(s, {10, 0, 1, 10, 1, 0, 10, 4, 0, 10, 2, 0, 10, 0, 0, 10, 3, 0}); // switch, back, release, update
    return s;
}

// Every command of the executor's table once, as [cmd][n][n bytes] after the records.
Bytes ExecutorCommands(const Bytes& records)
{
    Bytes text{0, 5, 0, 5};
    Append(text, {'T', 'a', 'v', 'i', 0xC4, 0xE3});
    Bytes box{0, 2, 0, 2, 0, 60, 0, 20, 6, 0x11};
    Append(box, {'B', 'o', 'x', '!', 0xBA, 0xC3});
    const std::vector<Bytes> commands = {
        {0x01, 0, 10, 0, 10}, {0x02, 0, 0, 0, 0, 0, 90, 0, 60}, {0x03, 0, 5, 0, 5, 0, 40, 0, 30},
        {0x04, 0, 8, 0, 8, 0, 20, 0, 20}, {0x07, 0, 3, 0, 3, 'A'}, [&] { Bytes c{0x08}; Append(c, text); return c; }(),
        {0x09, 0, 30, 0, 10, 0, 2}, {0x0A, 0, 2, 0, 40, 0x00, 0x01, 0xE2, 0x40, 6, 2},
        [&] { Bytes c{0x0B}; Append(c, box); return c; }(), [&] { Bytes c{0x0C}; Append(c, box); return c; }(),
        {0x80, 0x00, 0x1F}, {0x81, 0x80, 0x01, 0xFF, 0xE0}, {0x84, 0x02, 0xF8, 0x00}, {0x85, 0x01, 0x11},
        {0xC1}, {0xEA, 0x0D, 0x00}, {0xEA, 0x5A, 0x01}, {0xEA, 0x31, 0x00}, {0xEA, 0x5A, 0x01}, {0xC2},
        {0xEA, 0x75, 0x00}, {0xEC, 0x00, 100}, {0xEC, 0xFF, 0xFF}, {0xD1}, {0xD3}, {0xE9}, {0xE0, 0, 101},
        {0xE5, 0, 102, 0, 0, 1, 0}, {0xE6, 0, 103, 3}, {0xE8, 0, 1}, {0xC0},
    };
    Bytes exec = records;
    size_t record = 0;
    for (const Bytes& c : commands) {
        if (record % 10 == 9) { // the target hands every tenth record over as stray bytes
            Append(exec, {0x00, 0});
            ++record;
        }
        ++record;
        exec.push_back(c[0]);
        exec.push_back(uint8_t(c.size() - 1));
        exec.insert(exec.end(), c.begin() + 1, c.end());
    }
    return exec;
}

// Switch page, reset, add, subtract, back, show, disable, hide, the no-op value action.
constexpr uint8_t kLastActionCode = 8;

void ControlSeeds(SeedOut& out)
{
    std::vector<ClassPage> pages = ClassPages();
    for (ClassPage& page : TablePages())
        pages.push_back(std::move(page));
    for (const ClassPage& page : pages) {
        const Bytes records = RecordsInput(page.frames);
        Bytes controls{0, 1, 2, 3, 4, 5, 6, 7};                        // 240 x 160, keys; the clock
        Append(controls, records);
        Append(controls, RecordsInput({page.frames.back()}));           // page 1
        Append(controls, page.script);
        Append(controls, ControlScript(page.frames.size()));
        out.Write("fuzz_controls", page.name, controls);
        controls[0] = 1;                                               // the touch flag
        out.Write("fuzz_controls", page.name + "_touch", controls);

        Bytes engine{0x03};
        Append(engine, records);
        out.Write("fuzz_page_engine", page.name, engine);
        for (const Bytes& element : EveryElement()) // after the records
            Append(engine, element);
        out.Write("fuzz_page_engine", page.name + "_elements", engine);
        if (page.name == "elements")
            for (uint8_t effect = 0; effect < 7; ++effect) { // copy, fade, blinds, dissolve and unknown ones
                engine[0] = effect;
                out.Write("fuzz_page_engine", "transition_" + std::to_string(effect), engine);
            }

        // Reports of the page's controls (fuzz/page_actions_fuzz.cpp reads them
        // from the first 32 bytes after the records), then the action records.
        Bytes actions = records;
        Append(actions, {0x80, 1, 6, 1, 0x80, 2, 6, 0, 0x80, 3, 6, 2, 0x80, 4, 0x86, 1,
                         0x80, 1, 2, 1, 0x80, 2, 3, 0, 0x80, 3, 6, 3, 0x80, 1, 4, 1});
        for (uint8_t a = 0; a <= kLastActionCode; ++a)
            Append(actions, tavi::EncodeFrame(0xC0, Bytes{0, uint8_t(100 + a % 4), 0, a, 0,
                                                          uint8_t(101 + a % 3), 1}));
        out.Write("fuzz_page_actions", page.name, actions);

        Bytes exec = records;
        for (uint8_t k = 0; k < 4; ++k) {
            Append(exec, {0xE5, 4, 0, uint8_t(100 + k), 0, 50});
            Append(exec, {0xE0, 2, 0, uint8_t(100 + k)});
            Append(exec, {0xE6, 3, 0, uint8_t(100 + k), uint8_t(k)});
        }
        Append(exec, {0xE8, 2, 0, 1, 0xE8, 2, 0, 0});
        out.Write("fuzz_executor", page.name, exec);
        if (page.name == "number_box")
            out.Write("fuzz_executor", "module_commands", ExecutorCommands(records));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <out folder>\n");
        return 2;
    }
    SeedOut out(argv[1]);
    PictureItemSeeds(out);
    PictureFileSeeds(out);
    DocumentSeeds(out);
    SerialSeeds(out);
    OnlineSeeds(out);
    FontSeeds(out);
    FormatSeeds(out);
    ControlSeeds(out);
    if (!out.ok()) {
        std::fprintf(stderr, "make_fuzz_seeds: could not write below %s\n", argv[1]);
        return 1;
    }
    return 0;
}
