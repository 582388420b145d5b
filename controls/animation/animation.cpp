/*
 * Runs an animation control that steps on a timer through a range of resource pictures, or through
 * numbered picture files named by a stem. ReadTail takes the record's fields and then calls Init,
 * which sets the starting frame and state for each mode and may size the rectangle to the first
 * picture. Draw, Update and TimerStep all draw through DrawFrame. In merge mode the page under the
 * rectangle is saved before drawing and the result is copied into the page. Line writes, panel
 * writes and value operations all change the state through SetState.
 */
#include "controls/animation/animation.h"

#include <algorithm>

#include "controls/merge_background.h"
#include "display/back_bmp_driver.h"
#include "display/module_picture.h"
#include "display/picture_item.h"

namespace tavi {
namespace {

// ---- Record tail

constexpr size_t kMode = 11;
constexpr size_t kRecordState = 12;
constexpr size_t kFirstPicture = 13;
constexpr size_t kLastPicture = 15;
constexpr size_t kInterval = 17;
constexpr size_t kLoops = 19;
constexpr size_t kLink = 20;
constexpr size_t kReportToMcu = 22;
constexpr size_t kTransparent = 23;
constexpr size_t kMergeMode = 24;
constexpr size_t kFileFrames = 25;
constexpr size_t kStemLength = 26;
constexpr size_t kStem = 27;

// File frames are numbered 1 to 256 (frames 0 to 255).
constexpr uint16_t kFirstFile = 1;
constexpr uint16_t kLastFile = 256;

// The picture types whose size the rectangle takes at build.
bool FitsRectangleToPicture(uint8_t type)
{
    switch (ResourceItemType(type)) {
    case ResourceItemType::Palette16:
    case ResourceItemType::Palette256:
    case ResourceItemType::Rgb565:
    case ResourceItemType::Rgb565Rle:
    case ResourceItemType::Jpeg: return true;
    default: return false;
    }
}

// The stem's length byte may claim more than the record holds.
std::vector<uint8_t> ReadStem(const BodyRecord& record)
{
    // The claimed length is clipped to what the payload holds after kStem, and the stem stops at
    // its first zero. For example, a 30-byte payload with a length of 10 yields at most 3 bytes.
    size_t length = record.Reader().U8At(kStemLength);
    size_t held = record.payload.size() > kStem ? record.payload.size() - kStem : 0;
    auto stem = record.payload.subspan(std::min(kStem, record.payload.size()), std::min(length, held));
    auto end = std::find(stem.begin(), stem.end(), uint8_t{0});
    return {stem.begin(), end};
}

} // namespace

// ---- Build

bool CTavi_BodyGif::ReadTail(const BodyRecord& record)
{
    ByteReader r = record.Reader();
    Mode = r.U8At(kMode);
    RecordState = r.U8At(kRecordState);
    FirstPicture = r.U16BeAt(kFirstPicture);
    LastPicture = r.U16BeAt(kLastPicture);
    Interval = r.U16BeAt(kInterval);
    Loops = r.U8At(kLoops);
    // Init must run after FileFrames is known, because file mode replaces the picture range. It
    // must also run before Transparent and MergeMode are read, because Init zeroes both.
    FileFrames = record.Has(kStemLength, 1) ? r.U8At(kFileFrames) : 0; // LEN 28: the stem length is there
    Init();
    if (record.Has(kReportToMcu, 1))
        ReportToMcu = r.U8At(kReportToMcu);
    Transparent = r.U8At(kTransparent);
    MergeMode = r.U8At(kMergeMode);
    if (record.Has(kLink, 2))
        LinkBodyID = r.U16BeAt(kLink);
    if (FileFrames)
        FileStem = ReadStem(record);
    return true;
}

// ---- Init

void CTavi_BodyGif::Init()
{
    // In file mode the range becomes files 1 to 256, whatever the record held.
    if (FileFrames) {
        FirstPicture = kFirstFile;
        LastPicture = kLastFile;
    }
    CurrentState = RecordState;
    Frame = 0;
    // Static-dynamic mode keeps only whether RecordState is non-zero. Mode 0 keeps RecordState as
    // its state and starts on frame 0, and it runs only while that state is 0.
    if (Mode == kGifStaticDynamic) {
        CurrentState = RecordState ? 1 : 0;
        Frame = CurrentState ? WrapFrame() : 0;
    } else if (Mode != kGifAutomatic && !(Mode == kGifExternal && RecordState == kGifAnimating)) {
        // Otherwise RecordState selects the frame, clamped to the last one. For example,
        // RecordState 9 with a LastFrame of 4 gives Frame 4 and CurrentState 4.
        Frame = std::min<uint16_t>(RecordState, LastFrame());
        CurrentState = uint8_t(Frame);
    }
    Dirty = 0;
    LoopCounter = 0;
    ReportPending = 0;
    Transparent = 0;
    MergeMode = 0;
    BackgroundMark = 0;
    SizeFitted = 0;
    SavedPixels.clear();
    // The rectangle is sized only for a resource picture of the fixed-size types, and never in
    // file mode.
    const ResourceItemEntry* first = Driver && !FileFrames ? FindItem(Driver->Document(), FirstPicture) : nullptr;
    if (!first || !FitsRectangleToPicture(first->type))
        return;
    // The picture's width itself is added, as the module does: one column more than the picture.
    X1 = std::min<int32_t>(X0 + first->width, int32_t(Driver->Width()) - 1);
    // For example, with X0 = 100 and a picture 50 wide, X1 becomes 150, unless that passes the
    // screen's last column.
    Y1 = std::min<int32_t>(Y0 + first->height, int32_t(Driver->Height()) - 1);
}

// ---- Draw

void CTavi_BodyGif::Draw()
{
    Updated = 0;
    if (ScreenRect().empty())
        return;
    // The page under the rectangle is saved even when the control is hidden, so a later show can
    // merge over it.
    if (InMergeMode())
        SaveBackground();
    if (IsHidden())
        return;
    // A full draw restarts the count of cycles toward the next report.
    LoopCounter = 0;
    DrawFrame(Frame, false);
    MergeCopy();
    Dirty = 0;
}

// The page under the animation, from the page background buffer.
void CTavi_BodyGif::SaveBackground()
{
    SavePageUnder(*Driver, ScreenRect(), SavedPixels);
}

void CTavi_BodyGif::PutBackground()
{
    PutPageBack(*Driver, ScreenRect(), SavedPixels); // kept in merge mode only
}

void CTavi_BodyGif::MergeCopy()
{
    if (!InMergeMode())
        return;
    CopyIntoPage(*Driver, ScreenRect());
    // BackgroundMark tells RestoreBackground and FreeBackground that a merge copy was made.
    BackgroundMark = 1;
}

// putBack: the frame before it is erased first where this picture would not
// cover it (PNG alpha, a transparent key colour, a picture file).
bool CTavi_BodyGif::DrawFrame(uint16_t frame, bool putBack)
{
    if (ScreenRect().empty())
        return false;
    if (FileFrames)
        return DrawFileFrame(frame, putBack);
    // The frame is clamped before it is added; for example, with FirstPicture 40, frame 3 draws
    // item 43. This path returns true even when FindItem finds nothing, so only the file path
    // makes Update and TimerStep wrap.
    DrawPictureFrame(uint16_t(FirstPicture + std::min(frame, LastFrame())), putBack);
    return true;
}

void CTavi_BodyGif::DrawPictureFrame(uint16_t item, bool putBack)
{
    const ResourceItemEntry* entry = FindItem(Driver->Document(), item);
    if (!entry)
        return;
    ClippedRect r = ScreenRect();
    auto type = ResourceItemType(entry->type);
    // A JPEG is drawn over the old frame with nothing put back. PNG and BGRA pictures always put
    // the background back when asked; other types do so only with a transparent key colour.
    if (type == ResourceItemType::Jpeg) {
        Driver->DrawJpeg(r.x1, r.y1, item, {}, nullptr, nullptr);
    } else if (type == ResourceItemType::Png || type == ResourceItemType::Bgra32) {
        if (putBack)
            PutBackground();
        Driver->DrawPng(r.x1, r.y1, item, {}, nullptr, nullptr);
    } else {
        if (putBack && Transparent)
            PutBackground();
        Driver->DrawPicture(r.x1, r.y1, item, Transparent);
    }
}

// Frame k is the file numbered k + 1. The previous frame's rectangle is put
// back by the driver, from the saved pixels in merge mode.
bool CTavi_BodyGif::DrawFileFrame(uint16_t frame, bool putBack)
{
    ClippedRect r = ScreenRect();
    // When putting back, the corners passed in are the current rectangle's far corners. On a drawn
    // file the driver sets them to the width and height that FitToFile takes.
    uint16_t right = putBack ? r.x2 : 0, bottom = putBack ? r.y2 : 0;
    std::span<const uint8_t> saved;
    // The saved pixels are passed only when they match the current rectangle's size, for example
    // after FitToFile failed to read them again.
    if (InMergeMode() && SavedPixels.size() == r.PixelBytes())
        saved = SavedPixels;
    if (Driver->DrawNumberedPictureFile(r.x1, r.y1, frame, FileStem, Transparent, &right, &bottom, saved) !=
        kPictureDrawn)
        return false;
    if (!SizeFitted)
        FitToFile(right, bottom);
    return true;
}

// The first file drawn gives the rectangle its size; the saved page under it
// is taken again for the new rectangle.
void CTavi_BodyGif::FitToFile(uint16_t width, uint16_t height)
{
    // SizeFitted is set before any check, so fitting happens once even when the file's size is
    // zero or unchanged.
    SizeFitted = 1;
    if (width == 0 || height == 0)
        return;
    // For example, X0 = 10 with a file 64 wide gives X1 = 73.
    int32_t x1 = X0 + width - 1, y1 = Y0 + height - 1;
    if (x1 == X1 && y1 == Y1)
        return;
    X1 = x1;
    Y1 = y1;
    if (!InMergeMode())
        return;
    ClippedRect r = ScreenRect();
    SavedPixels.assign(r.PixelBytes(), 0);
    // The saved pixels are cleared when the backup read fails, so DrawFileFrame passes none
    // instead of a buffer of the wrong size.
    if (!Driver->ReadBufferRect(SavedPixels, kBufferBackup, r.x1, r.y1, r.x2, r.y2))
        SavedPixels.clear();
}

// ---- Update and the timer step

bool CTavi_BodyGif::IsAnimating() const
{
    // User-control mode is never animating, so it changes only through SetState.
    switch (Mode) {
    case kGifAutomatic: return CurrentState == 0;
    case kGifStaticDynamic: return CurrentState == 1;
    case kGifExternal: return CurrentState == kGifAnimating;
    default: return false;
    }
}

// Mode 0 stopped and mode 1 static stand on the first frame.
bool CTavi_BodyGif::StandsStill() const
{
    return (Mode == kGifAutomatic || Mode == kGifStaticDynamic) && !IsAnimating();
}

// Where a cycle starts again: mode 1's dynamic run leaves out the first frame.
uint16_t CTavi_BodyGif::WrapFrame() const
{
    return Mode == kGifStaticDynamic ? std::min<uint16_t>(1, LastFrame()) : 0;
}

void CTavi_BodyGif::CountCycle()
{
    // Loops values 0 and 255 never report. Any other value reports once every Loops wraps; for
    // example, with Loops 3 the third wrap sets ReportPending.
    if (Loops == 0 || Loops == 255)
        return;
    if (++LoopCounter >= Loops) {
        LoopCounter = 0;
        ReportPending = 1;
    }
}

// Updates never report: a cycle's report waits for the timer step.
uint8_t CTavi_BodyGif::Update()
{
    Updated = 0;
    if (!Dirty || IsHidden() || ScreenRect().empty())
        return 0;
    // Mode 0 when stopped and mode 1 when static always redraw frame 0, whatever Frame held.
    if (StandsStill())
        Frame = 0;
    // In file mode a missing file goes back to the wrap frame without counting a cycle.
    if (!DrawFrame(Frame, true) && FileFrames)
        DrawFileOrWrap(false);
    Dirty = 0;
    MergeCopy();
    return kUpdateDrawn;
}

// A missing file ends the run of files: the cycle starts again.
bool CTavi_BodyGif::DrawFileOrWrap(bool countCycle)
{
    // If the wrap frame itself is the missing file, it is not tried again, and the step counts as
    // not drawn.
    if (Frame == WrapFrame())
        return false;
    Frame = WrapFrame();
    if (countCycle)
        CountCycle();
    return DrawFileFrame(Frame, true);
}

BodyEvent CTavi_BodyGif::TimerStep(bool covered)
{
    BodyEvent event;
    // Only a shown, animating control advances. Every other step returns an empty event.
    if (State != kBodyShown || !IsAnimating())
        return event;
    // The frame is advanced before drawing: at the last frame it wraps and may count a cycle,
    // otherwise it moves forward one.
    if (Frame >= LastFrame()) {
        Frame = WrapFrame();
        CountCycle();
    } else {
        ++Frame;
    }
    // A covered or off-screen step only marks the control dirty, so the next Update draws it.
    // ReportPending stays set until a step reaches the drawing.
    if (covered || ScreenRect().empty()) {
        Dirty = 1;
        return event;
    }
    event.drew = DrawFrame(Frame, true) || (FileFrames && DrawFileOrWrap(true));
    Dirty = 0;
    if (ReportPending) {
        ReportPending = 0;
        event.report = ReportOf(BodyID, Type, 0);
        event.followUp = true;
    }
    MergeCopy();
    return event;
}

// ---- Page engine: hide and release

uint8_t CTavi_BodyGif::RestoreBackground()
{
    return RestoreMergedPage(InMergeMode(), Driver, ScreenRect(), SavedPixels, BackgroundMark);
}

void CTavi_BodyGif::FreeBackground()
{
    FreeMergedPage(SavedPixels, BackgroundMark);
}

// ---- Value operations

uint16_t CTavi_BodyGif::GetInterval() const
{
    // User-control mode and unknown modes return 0, so they get no timer interval.
    bool timed = Mode == kGifAutomatic || Mode == kGifStaticDynamic || Mode == kGifExternal;
    return timed ? Interval : 0;
}

uint8_t CTavi_BodyGif::GetState() const
{
    switch (Mode) {
    // Mode 0 reads inverted: the stopped state 1 reads 0 and every other state reads 1.
    case kGifAutomatic: return CurrentState == 1 ? 0 : 1;
    case kGifStaticDynamic: return CurrentState;
    case kGifExternal:
        if (CurrentState == kGifAnimating)
            return kGifAnimating;
        [[fallthrough]];
    default: return uint8_t(Frame);
    }
}

// A stop (or static) shows the first frame at once; a start waits for the
// next tick. A selected frame beyond the last is the last.
void CTavi_BodyGif::SetState(uint8_t value)
{
    if (Mode == kGifAutomatic) {
        // A stop marks the control dirty only if it was running, so Update redraws frame 0 at
        // once.
        if (value == 0 && CurrentState != 1) {
            Dirty = Dirty || IsAnimating();
            CurrentState = 1;
            Frame = 0;
        } else if (value != 0 && !IsAnimating()) {
            CurrentState = 0;
        }
    } else if (Mode == kGifStaticDynamic) {
        // Going static redraws frame 0 through Dirty. Going dynamic only moves Frame to the wrap
        // frame and leaves drawing to the timer.
        if (value == 0 && CurrentState == 1) {
            CurrentState = 0;
            Frame = 0;
            Dirty = 1;
        } else if (value != 0 && CurrentState == 0) {
            CurrentState = 1;
            Frame = WrapFrame();
        }
    } else if (Mode == kGifExternal && value == kGifAnimating) {
        // Starting in external mode keeps the current frame, and the timer moves on from there.
        CurrentState = kGifAnimating;
    } else {
        uint16_t frame = std::min<uint16_t>(value, LastFrame());
        // For example, a value of 200 with LastFrame 9 selects frame 9. The control is redrawn
        // when the frame changes or when an external animation stops on it.
        if (frame != Frame || IsAnimating())
            Dirty = 1;
        Frame = frame;
        CurrentState = uint8_t(frame);
    }
}

BodyEvent CTavi_BodyGif::ValueChanged(bool passOn) const
{
    BodyEvent event;
    event.refresh = true;
    if (passOn)
        event.passOn = BodyValue::Integer(GetState());
    return event;
}

BodyEvent CTavi_BodyGif::ApplyOp(uint8_t op, const BodyValue& value)
{
    // For the two on/off modes, add means start and subtract means stop. The other modes do byte
    // arithmetic on the state; for example, 250 + 10 becomes 4 before SetState clamps it.
    bool onOff = Mode == kGifAutomatic || Mode == kGifStaticDynamic;
    uint8_t state = GetState();
    switch (op) {
    case kOpReset: SetState(0); break;
    case kOpAdd: SetState(onOff ? 1 : uint8_t(state + value.n)); break;
    case kOpSubtract: SetState(onOff ? 0 : uint8_t(FlooredSubtract(state, value.n))); break;
    case kOpSet: SetState(uint8_t(SetInteger(value))); break;
    // An unknown operation changes nothing and returns an empty event.
    default: return {};
    }
    return ValueChanged(true);
}

// ---- Line read and write

std::optional<std::vector<uint8_t>> CTavi_BodyGif::ReadValue() const
{
    return std::vector<uint8_t>{GetState()};
}

// Mode 0's start and stop go to no linked control.
BodyEvent CTavi_BodyGif::WriteValue(const BodyWrite& write)
{
    if (write.value.empty())
        return BodyEvent::Refused();
    // The written value is cut to its low byte before SetState.
    SetState(uint8_t(ReadWriteValue(write.value)));
    return ValueChanged(Mode != kGifAutomatic);
}

// ---- Panel write

PanelWriteResult CTavi_BodyGif::WritePanelValue(const PanelWrite& write)
{
    PanelWriteResult result;
    // The panel's value is cut to one byte, and that byte is echoed back as the packet.
    uint8_t value = uint8_t(write.value);
    result.packet = {value};
    SetState(value);
    result.event = ValueChanged(true);
    return result;
}

BodyPanelFacts CTavi_BodyGif::PanelFacts() const
{
    return {.subMode = Mode, .state = CurrentState, .integer = Frame};
}

// ---- The control-data page

namespace {

// Each entry pairs one text per edition, as the panel rows show them.
constexpr EditionText kPanelAuto = {"动画控件,自动动画显示,可设置启停", "GIF Ctrl,Automatic animation,Start stop can be set"};
constexpr EditionText kPanelStatic = {"动画控件,动静态显示,可设置动/静态",
                                      "GIF Ctrl,Static and dynamic,Static/dynamic can be set"};
constexpr EditionText kPanelUser = {"动画控件,完全指令控制,可设置整型数值(状态)",
                                    "GIF Ctrl,User Contral Mode,Can set integer value (status)"};
constexpr EditionText kPanelExternal = {"动画控件,扩展模式,可设置整型数值(状态)",
                                        "GIF Ctrl,External Mode,Can set integer value (status)"};
constexpr EditionText kPanelShow = {"动画显示", "Animation display"};
constexpr EditionText kPanelStop = {"停止显示", "Stop display"};
constexpr EditionText kPanelStaticShow = {"静态显示", "Static display"};
constexpr EditionText kPanelDynamicShow = {"动态显示", "Dynamic display"};

// The current state while mode 0 runs and while mode 1 moves.
constexpr uint8_t kPanelRunning = 0;
constexpr uint8_t kPanelDynamic = 1;

// The rows keep the radio texts by address, so the arguments must outlive them; here they are
// always the static constants above.
PanelKindRow RadioRow(const EditionText& kind, const EditionText& radio0, const EditionText& radio1)
{
    PanelKindRow row = PanelValueRow(kind, PanelField::Radios);
    row.radio0 = &radio0, row.radio1 = &radio1;
    return row;
}

PanelKindRow PanelRow(uint8_t mode)
{
    switch (mode) {
    case kGifAutomatic: return RadioRow(kPanelAuto, kPanelShow, kPanelStop);
    case kGifStaticDynamic: return RadioRow(kPanelStatic, kPanelStaticShow, kPanelDynamicShow);
    case kGifUserControl: return PanelValueRow(kPanelUser, PanelField::Integer);
    case kGifExternal: return PanelValueRow(kPanelExternal, PanelField::Integer);
    default: return {};
    }
}

PanelShownValues PanelShown(const BodyPanelFacts& f)
{
    switch (f.subMode) {
    // Mode 0's first radio is shown while the control runs. External mode shows kGifAnimating
    // while animating, and the frame otherwise.
    case kGifAutomatic: return {.stateChoice = f.state == kPanelRunning ? 0 : 1};
    case kGifStaticDynamic: return {.stateChoice = f.state == kPanelDynamic ? 1 : 0};
    case kGifUserControl: return {.integer = int32_t(f.integer)};
    case kGifExternal: return {.integer = f.state == kGifAnimating ? kGifAnimating : int32_t(f.integer)};
    default: return {};
    }
}

// Mode 0: 1 starts, 0 stops; mode 1: the radio choice; modes 2 and 3 the integer.
std::optional<uint32_t> PanelValue(const BodyPanelFacts& f, PanelEntry& entry)
{
    switch (f.subMode) {
    // The first radio, show, maps to 1, which SetState takes as a start.
    case kGifAutomatic: return entry.stateChoice == 0 ? 1u : 0u;
    case kGifStaticDynamic: return uint32_t(entry.stateChoice) & 0xFF;
    case kGifUserControl:
    case kGifExternal: return uint32_t(entry.integer);
    default: return std::nullopt;
    }
}

} // namespace

// ---- Descriptor

BodyClass AnimationClass()
{
    // The descriptor starts the timer when the control is shown, stops it when the control is
    // released, and lets any report trigger page actions.
    return {
        .type = kBodyAnimation,
        .build = BuildWithTail<CTavi_BodyGif>,
        .timerAtShow = true,
        .stopTimerOnRelease = true,
        .takesText = false,
        .actionTrigger = ActionTrigger::AnyReport,
        .ownsPopup = false,
        .mirroredReport = MirroredReport::None,
        .logName = {" 位图动画控件", " GIF Ctrl"},
        .panel = {.row = PanelRow, .shown = PanelShown, .value = PanelValue},
    };
}

} // namespace tavi
