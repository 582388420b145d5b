#include "fuzz/control_rig.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <numeric>

#include "controls/module_keys.h"
#include "resource/module_packet.h"
#include "simulator/body_query.h"
#include "writers/jpeg_writer.h"
#include "writers/picture_items.h"
#include "writers/png_writer.h"
#include "writers/records/number_keypad_item.h"
#include "writers/records/soft_keyboard_item.h"

namespace tavi::fuzz {
namespace {

// The module's key codes: TAB, UP, Enter, LEFT, DOWN, RIGHT, backspace, Del,
// Clr, Esc, the digits, the point and the minus sign.
constexpr std::array<uint8_t, 22> kModuleKeys = {0x0D, 0x75, 0x5A, 0x6B, 0x72, 0x74, 0x66, 0x71, 0x0C, 0x1B, 0x30,
                                                 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x2E, 0x2D};
constexpr uint8_t kPickRawId = 0xF0;

std::vector<uint8_t> RecordFrame(ByteReader& in, std::span<const BodyClass> table)
{
    uint8_t selector = in.U8();
    if (selector == kElementSelector) {
        uint8_t cmd = in.U8();
        auto bytes = in.Bytes(in.U8());
        return EncodeFrame(cmd, bytes);
    }
    auto bytes = in.Bytes(in.U8());
    std::vector<uint8_t> payload(bytes.begin(), bytes.end());
    if (selector < kRawRecordSelector && !table.empty()) {
        uint8_t type = table[selector % table.size()].type;
        if (payload.empty())
            payload.push_back(type);
        payload[0] = type;
    }
    return EncodeFrame(kBodyRecordCommand, payload);
}

std::vector<uint16_t> Gradient(uint16_t w, uint16_t h)
{
    std::vector<uint16_t> px;
    for (uint32_t i = 0; i < uint32_t(w) * h; ++i)
        px.push_back(uint16_t(i * 2654435761u >> 16));
    return px;
}

std::vector<uint8_t> PngFile(uint16_t w, uint16_t h)
{
    test::PngPixels px(w, h, 6, 8);
    for (uint32_t i = 0; i < uint32_t(w) * h; ++i)
        px.SetPixel(i % w, i / w, uint64_t(i) * 0x01030507u);
    return test::EncodePng(px);
}

// The labelled 4 x 4 keypad without its '8' (a keypad keeps 15 keys): 60 x 64.
test::TvrItem ControlKeypad()
{
    test::NumberKeypadDef def = test::LabelledKeypad(10, 8, 0x4208, 0xC618, 0x0000);
    def.keys.erase(def.keys.begin() + 1);
    return test::NumberKeypadItem(def);
}

// Keys of 8 x 5 pixels in cells of 9 x 6, ten to a row, in the order given.
test::KeyPageDef KeyPage(uint16_t color, std::initializer_list<std::vector<uint8_t>> parts)
{
    test::KeyPageDef page{90, 24, color, {}, {}};
    for (const auto& codes : parts)
        for (uint8_t code : codes) {
            auto left = uint16_t(page.keys.size() % 10 * 9), top = uint16_t(page.keys.size() / 10 * 6);
            page.keys.push_back({code, left, top, uint16_t(left + 7), uint16_t(top + 4)});
        }
    return page;
}

std::vector<uint8_t> Codes(uint8_t first, uint8_t last)
{
    std::vector<uint8_t> codes(size_t(last - first + 1));
    std::iota(codes.begin(), codes.end(), first);
    return codes;
}

// A 90 x 62 keyboard with all six pages: pinyin letters (page 0), symbols
// (1, 2), ASCII letters and digits (3-5); every page also has backspace,
// clear, commit, close, shift and the three page keys (8, 12, 13, 27, 18,
// 144-146), and the candidate line its paging keys (149, 150).
test::TvrItem ControlKeyboard()
{
    const std::vector<uint8_t> control = {8, 12, 13, 27, 18, 144, 145, 146};
    test::KeyboardDef def;
    def.width = 90;
    def.height = 62;
    def.editLine = {1, 1, 88, 17};
    def.candidateLine = {1, 19, 69, 36};
    def.paging = {{{149, 70, 19, 78, 36}, {150, 80, 19, 88, 36}}};
    def.originX = 0;
    def.originY = 38;
    def.pages[0] = KeyPage(0x0011, {Codes('a', 'z'), control, {160, 161, 162, ' ', '~'}});
    def.pages[1] = KeyPage(0x0022, {{'0', '1', 'b', 'c', ' ', 160, '/'}, control});
    def.pages[2] = KeyPage(0x0033, {{'3', '4'}, control});
    def.pages[3] = KeyPage(0x0440, {Codes('0', '9'), Codes('a', 'g'), {'+', '-', '.', ' ', ':', 200}, control});
    def.pages[4] = KeyPage(0x0880, {Codes('A', 'G'), control});
    def.pages[5] = KeyPage(0x8000, {Codes('0', '9'), {'+', '-', '.', ' ', 'x'}, control});
    return test::SoftKeyboardItem(def);
}

std::vector<test::TvrItem> ControlPictures()
{
    std::vector<uint16_t> palette(16);
    for (unsigned i = 0; i < 16; ++i)
        palette[i] = uint16_t(i * 0x1111);
    std::vector<uint8_t> indexes(24 * 12);
    for (size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = uint8_t(i % 16);
    return {
        test::Rgb565Item(32, 32, Gradient(32, 32)),
        test::Rgb565Item(16, 16, Gradient(16, 16), 0xF800),
        test::Rgb565Item(80, 12, Gradient(80, 12)),
        test::Rgb565Item(12, 80, Gradient(12, 80)),
        test::RunLengthItem(20, 20, {{0x07E0, 200}, {0x001F, 200}}),
        test::PaletteItem(4, 24, 12, palette, indexes),
        ControlKeypad(),
        ControlKeyboard(),
        test::PngItem(16, 12, PngFile(16, 12)),
        test::JpegItem(16, 12, test::EncodeJpeg(16, 12, 1, std::vector<uint8_t>(16 * 12, 0x80), 75)),
    };
}

} // namespace

std::vector<std::vector<uint8_t>> ReadRecordFrames(ByteReader& in, std::span<const BodyClass> table)
{
    std::vector<std::vector<uint8_t>> frames;
    for (uint8_t count = in.U8(); count > 0 && in.remaining() > 0; --count)
        frames.push_back(RecordFrame(in, table));
    return frames;
}

std::vector<uint8_t> ControlResource(const std::vector<test::TvrPage>& pages, uint16_t width, uint16_t height,
                                     uint8_t touchEnabled)
{
    test::TvrWriter w;
    w.header.width = width;
    w.header.height = height;
    w.header.startPage = 0;
    w.header.touchEnabled = touchEnabled;
    for (test::TvrItem& item : ControlPictures())
        w.AddItem(std::move(item));
    for (const test::TvrPage& page : pages)
        w.AddPage(page);
    return w.Build();
}

ControlView::ControlView(CTavi_SimulateDoc& doc, const LocalDateTime& now)
{
    auto clock = std::make_unique<test::FakeClock>();
    clock->now = now;
    ViewOptions options;
    options.sleeper = &sleeper_;
    options.clock = std::move(clock);
    view_ = std::make_unique<CTavi_SimulateView>(host_, std::move(options));
    view_->SetDocument(&doc, CTavi_SimulateView::DocWatch::Yes);
}

LocalDateTime ReadClock(ByteReader& in)
{
    LocalDateTime t;
    t.year = uint16_t(1970 + in.U8() % 130);
    t.month = uint8_t(1 + in.U8() % 12);
    t.day = uint8_t(1 + in.U8() % 28);
    t.weekday = uint8_t(in.U8() % 7);
    t.hour = uint8_t(in.U8() % 24);
    t.minute = uint8_t(in.U8() % 60);
    t.second = uint8_t(in.U8() % 60);
    return t;
}

// ---- Picks

CTavi_BodyGlo* ControlDriver::ShownBody(uint8_t pick) const
{
    auto bodies = view_.ShownPageBodies();
    return bodies.empty() ? nullptr : bodies[pick % bodies.size()].get();
}

// Mostly the id of a control of any page; from 0xF0 on a fuzzed id.
uint16_t ControlDriver::PickId(ByteReader& in) const
{
    uint8_t pick = in.U8();
    const auto& bodies = view_.Bodies();
    if (pick >= kPickRawId || bodies.empty())
        return in.U16Be();
    return bodies[pick % bodies.size()]->BodyID;
}

BodyValue ControlDriver::ReadValue(ByteReader& in) const
{
    uint8_t kind = in.U8();
    if (kind % 3 == 0)
        return BodyValue::Integer(in.U32Be());
    if (kind % 3 == 1)
        return BodyValue::Float(in.F32Be(), kind & 0x80 ? 0xFFFF : 0);
    auto text = in.Bytes(in.U8() % 64);
    return BodyValue::Text(std::string(text.begin(), text.end()));
}

// ---- Touches, as the mouse gives them to the input dispatcher

// Press, drag and release at a point that may lie off the screen on either side.
void ControlDriver::Mouse(uint8_t kind, int32_t x, int32_t y)
{
    if (kind == kTouchPress)
        view_.OnLButtonDown(x, y);
    else if (kind == kTouchDrag)
        view_.OnMouseMove(x, y);
    else
        view_.OnLButtonUp(x, y);
}

void ControlDriver::MouseAtBody(ByteReader& in)
{
    CTavi_BodyGlo* body = ShownBody(in.U8());
    uint8_t kind = uint8_t(in.U8() % 3 + 1);
    int8_t dx = int8_t(in.U8()), dy = int8_t(in.U8());
    if (!body)
        return;
    Mouse(kind, (body->X0 + body->X1) / 2 + dx, (body->Y0 + body->Y1) / 2 + dy);
}

// ---- Pop-ups

// The centre of a key of the open keyboard (the shown page's keys, then the
// two paging keys, then the candidate slots that show a candidate) or of the
// keypad, open or placed; false when none is shown.
bool ControlDriver::PopupKeyPoint(uint8_t pick, uint16_t& x, uint16_t& y) const
{
    const CTavi_StringInputBox& kb = view_.Keyboard();
    std::vector<KeyEntry> keys;
    if (kb.IsShown()) {
        for (const KeyEntry& k : kb.PageKeys[kb.CurrentPage % kKeyboardPages])
            if (k.code != 0)
                keys.push_back({k.code, uint16_t(kb.Left + kb.PageOriginX + k.left),
                                uint16_t(kb.Top + kb.PageOriginY + k.top), uint16_t(kb.Left + kb.PageOriginX + k.right),
                                uint16_t(kb.Top + kb.PageOriginY + k.bottom)});
        for (const KeyEntry& k : kb.PagingKeys)
            keys.push_back({k.code, uint16_t(kb.Left + k.left), uint16_t(kb.Top + k.top), uint16_t(kb.Left + k.right),
                            uint16_t(kb.Top + k.bottom)});
        for (const KeyEntry& k : kb.Slots)
            if (k.code != 0)
                keys.push_back(k);
    } else {
        const CTavi_NumberInputBox& pad = view_.NumberKeypad();
        if (!pad.Shown)
            return false;
        for (size_t k = 0; k < std::min<size_t>(pad.KeyCount, pad.Keys.size()); ++k) {
            const KeypadKey& key = pad.Keys[k];
            keys.push_back({key.code, uint16_t(std::clamp(key.left, 0, 0xFFFF)), uint16_t(std::clamp(key.top, 0, 0xFFFF)),
                            uint16_t(std::clamp(key.right, 0, 0xFFFF)), uint16_t(std::clamp(key.bottom, 0, 0xFFFF))});
        }
    }
    if (keys.empty())
        return false;
    const KeyEntry& k = keys[pick % keys.size()];
    x = uint16_t((k.left + k.right) / 2);
    y = uint16_t((k.top + k.bottom) / 2);
    return true;
}

// kind 0 taps (a press, then a release); 1-3 is the touch of that kind,
// straight to the dispatcher (whatever the module's mode). With no pop-up
// shown the touch lands at the pick's point of the screen.
void ControlDriver::PopupTouch(uint8_t pick, uint8_t kind)
{
    uint16_t x = pick, y = uint16_t(pick >> 2);
    PopupKeyPoint(pick, x, y);
    if (kind % 4 != 0) {
        view_.DispatchTouch(TouchEvent{uint8_t(kind % 4), x, y});
        return;
    }
    view_.DispatchTouch(TouchEvent{kTouchPress, x, y});
    view_.DispatchTouch(TouchEvent{kTouchRelease, x, y});
}

// ---- Keys and focus, through the input dispatcher

// From a touch (the PC keyboard, a placed keypad) unless bit 2 of the event
// byte says the MCU or the panel sent it, which a touch module ignores.
void ControlDriver::Key(uint8_t key, uint8_t event)
{
    view_.OnKeyMsg(key, uint8_t(event % 3), event & 4 ? 0 : 1);
}

void ControlDriver::Select(ByteReader& in)
{
    uint16_t id = PickId(in);
    view_.SelectBody(id, in.U8() & 1);
}

// ---- Timers

// Only timers that run tick, as in the program; covered: the control itself
// owns a pop-up over the whole screen while it ticks.
void ControlDriver::Tick(size_t pick, bool covered)
{
    if (host_.timers.empty())
        return;
    uint32_t id = *std::next(host_.timers.begin(), ptrdiff_t(pick % host_.timers.size()));
    uint16_t owner = view_.PopupOwner();
    CTavi_BodyGlo* body = view_.FindBody(uint16_t(id));
    covered = covered && owner == kNoBody && body;
    if (covered)
        view_.SetPopupOwner(uint16_t(id), 0, 0, 0xFFFF, 0xFFFF, body->Type);
    view_.OnTimer(id);
    if (covered)
        view_.ClearPopupOwner(uint16_t(id));
}

// ---- Line and panel

// Command 0xE5: id, the type byte when mirrored, then the value bytes.
void ControlDriver::Write(ByteReader& in)
{
    uint8_t flags = in.U8();
    uint16_t id = PickId(in);
    std::vector<uint8_t> data{uint8_t(id >> 8), uint8_t(id)};
    bool mirrored = flags & 1;
    if (mirrored) {
        CTavi_BodyGlo* body = view_.FindBody(id);
        data.push_back(flags & 2 || !body ? in.U8() : body->Type);
    }
    auto value = in.Bytes(in.U8() % 48);
    data.insert(data.end(), value.begin(), value.end());
    view_.SetBodyData(data, mirrored);
}

void ControlDriver::PanelWrite(ByteReader& in)
{
    CtrlDataFields f;
    f.selectedId = PickId(in);
    f.floatValue = in.F32Be();
    auto text = in.Bytes(in.U8() % 40);
    f.text.assign(text.begin(), text.end());
    for (uint16_t& d : f.data)
        d = in.U16Be();
    view_.OnWriteBodyValue(in.U32Be(), f);
}

// The control-data page's Set on a control of the list: its snapshot, the
// kind row and shown fields of its class's rules, and the value the rules
// cut from the entry, written as the page writes it.
void ControlDriver::PageWrite(ByteReader& in)
{
    ViewBodyQuery query(view_);
    const uint8_t pick = in.U8();
    PanelEntry entry{int8_t(in.U8()), int32_t(in.U32Be())};
    if (query.BodyCount() == 0)
        return;
    std::optional<BodySnapshot> body = query.Describe(pick % query.BodyCount());
    if (!body || !body->bodyClass)
        return;
    const BodyPanelRules& rules = body->bodyClass->panel;
    if (rules.row)
        rules.row(body->facts.subMode);
    if (rules.shown)
        rules.shown(body->facts);
    std::optional<uint32_t> value = rules.value ? rules.value(body->facts, entry) : std::nullopt;
    if (value)
        view_.OnWriteBodyValue(*value, CtrlDataFields{.selectedId = body->id});
}

// What a pop-up input does when a control asks for it: the owner is set
// over a fuzzed rectangle; later steps close it.
void ControlDriver::OpenRequestedPopup(ByteReader& in)
{
    uint16_t id = view_.PopupRequest();
    if (id == kNoBody)
        id = PickId(in);
    CTavi_BodyGlo* body = view_.FindBody(id);
    uint16_t x = in.U16Be() % 512, y = in.U16Be() % 512;
    view_.SetPopupOwner(id, x, y, uint16_t(x + in.U8()), uint16_t(y + in.U8()), body ? body->Type : in.U8());
}

// ---- Pages

void ControlDriver::PageStep(uint8_t which, uint8_t page)
{
    switch (which % 5) {
    case 0: view_.GuiSwitch(page % (view_.PageCount() + 1)); break;
    case 1: view_.GuiBack(); break;
    case 2: view_.ReleasePageBodies(); break;
    case 3: view_.OnInitialUpdate(); break;
    default: view_.GuiSwitch(view_.CurrentPage()); break;
    }
}

// ---- The script

void ControlDriver::Run(ByteReader& script, unsigned maxSteps)
{
    for (unsigned step = 0; step < maxSteps && script.remaining() > 0; ++step)
        Step(script);
}

void ControlDriver::Step(ByteReader& in)
{
    switch (in.U8() % 19) {
    case 0: MouseAtBody(in); break;
    case 1: {
        uint8_t kind = uint8_t(in.U8() % 3 + 1);
        int32_t x = int16_t(in.U16Be()), y = int16_t(in.U16Be());
        Mouse(kind, x, y);
        break;
    }
    case 2: {
        uint8_t key = in.U8(), event = in.U8();
        Key(key < 0xC0 ? kModuleKeys[key % kModuleKeys.size()] : in.U8(), event);
        break;
    }
    case 3: {
        uint8_t pick = in.U8();
        Tick(pick >> 1, pick & 1);
        break;
    }
    case 4: Write(in); break;
    case 5: {
        uint16_t id = PickId(in);
        view_.ReadBodyData(id, in.U8() & 1);
        break;
    }
    case 6: {
        uint16_t id = PickId(in);
        const uint8_t data[] = {uint8_t(id >> 8), uint8_t(id), in.U8()};
        view_.OnBodyConfigCmd(data);
        break;
    }
    case 7: {
        uint16_t id = PickId(in);
        const uint8_t ops[] = {kOpReset, kOpAdd, kOpSubtract, kOpSet};
        uint8_t op = in.U8();
        view_.ApplyBodyOp(id, op < 0xF0 ? ops[op % 4] : op, ReadValue(in));
        break;
    }
    case 8: {
        uint16_t id = PickId(in);
        view_.PropagateLinkedValue(id, ReadValue(in));
        break;
    }
    case 9: PanelWrite(in); break;
    case 10: {
        uint8_t which = in.U8();
        PageStep(which, in.U8());
        break;
    }
    case 11: {
        uint8_t what = in.U8();
        if (what % 3 == 0)
            OpenRequestedPopup(in);
        else if (what % 3 == 1)
            view_.ClosePopupInput();
        else
            view_.ClearPopupOwner(view_.PopupOwner());
        break;
    }
    case 12: {
        uint16_t id = PickId(in);
        uint8_t how = in.U8();
        if (how & 4)
            view_.SetBodyState(id, how >> 3);
        else if (how & 1)
            view_.ShowBody(id, how & 2);
        else
            view_.HideBody(id, how & 2);
        break;
    }
    case 13: {
        uint16_t id = PickId(in);
        const uint8_t d[4] = {in.U8(), in.U8(), in.U8(), in.U8()};
        CTavi_BodyGlo* body = view_.FindBody(id);
        view_.QueueReport(body ? body->Type : d[3], id, d[0], d[1], d[2], d[3], d[3] & 1);
        view_.RunPageActions();
        view_.FlushReports();
        view_.UpdatePageBodies(kNoBody);
        break;
    }
    case 14: {
        uint16_t except = PickId(in);
        uint16_t x1 = in.U16Be() % 1024, y1 = in.U16Be() % 1024;
        view_.RedrawBodiesInRect(except, x1, y1, uint16_t(x1 + in.U8()), uint16_t(y1 + in.U8()));
        break;
    }
    case 15: view_.OnPanelNumberKeys(in.U8() & 1); break;
    case 16: {
        uint8_t pick = in.U8();
        PopupTouch(pick, in.U8());
        break;
    }
    case 17: Select(in); break;
    default: PageWrite(in); break;
    }
}

} // namespace tavi::fuzz
