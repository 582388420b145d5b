#include "simulator/simulate_view.h"

#include <algorithm>
#include <new>

#include "display/frame_layout.h"
#include "resource/simulate_doc.h"

namespace tavi {
namespace {

constexpr EditionText kNoFrameMemory = {
    "内存不足，无法建立模块屏幕的显示缓冲区。",
    "Not enough memory for the module's screen buffer.",
};

std::unique_ptr<SerialDevice> SerialDeviceOf(ViewOptions& options)
{
    return options.serialDevice ? std::move(options.serialDevice) : MakeTermiosSerialDevice();
}

} // namespace

bool AllocateFrame(std::vector<uint8_t>& buffer, size_t bytes)
{
    try {
        buffer.resize(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

CTavi_SimulateView::CTavi_SimulateView(ViewHost& host, ViewOptions options)
    : host_(host),
      edition_(options.edition),
      sleeper_(options.sleeper ? options.sleeper : &threadSleeper_),
      bodyClasses_(options.bodyClasses),
      allocateFrame_(options.allocateFrame ? std::move(options.allocateFrame) : FrameAllocator(AllocateFrame)),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<LocalClock>()),
      serialIdentity_(options.serialIdentity ? std::move(options.serialIdentity) : MakeSysfsIdentitySource()),
      comPort_(SerialDeviceOf(options)),
      driver_(std::move(options.random)),
      pages_(kMaxPages)
{
    driver_.SetPngMessageSink(&pngMessages_);
}

CTavi_SimulateView::~CTavi_SimulateView()
{
    DeleteBodies();
    // Then the serial port (its receive thread), the driver and the frame buffer go with the members.
}

void CTavi_SimulateView::OnInitialUpdate()
{
    // The control-data page lets go of its selection before the controls it
    // names are deleted; PushStateToPanel gives the view back.
    host_.PanelSetView(nullptr);
    ResetReportQueue();
    keyboard_.Close(); // into the frame that is about to go
    keypad_.Close(); // puts back what it covered while the old frame is still there
    touchKeySteps_.clear();
    TakeDocumentState();
    host_.SetScrollSizes(width_, height_);
    bool screen = MakeFrameBuffer();
    if (screen)
        DrawStartScreen();
    DeleteBodies();
    popupOwner_ = {};
    popupRequest_ = kNoBody;
    keyboard_.SetDocument(doc_);
    keyboard_.SetDriver(&driver_);
    ResetPages();
    for (uint16_t page = 0; screen && page < pageCount_; ++page)
        BuildPageBodies(page);
    history_.Clear();
    if (screen)
        ShowStartPage();
    host_.StartTimer(kTimerTextCursor, kTextCursorPeriodMs);
    host_.StartTimer(kTimerFileWatch, kFileWatchPeriodMs);
    PushStateToPanel();
    numberKeyMode_ = touchEnabled_ ? 1 : 0;
    if (screen)
        PresentFrame();
    else
        host_.ShowMessage(Pick(edition_, kNoFrameMemory));
}

void CTavi_SimulateView::TakeDocumentState()
{
    ResourceFileHeader defaults;
    const ResourceFileHeader& header = doc_ ? doc_->Header() : defaults;
    width_ = header.width;
    height_ = header.height;
    touchEnabled_ = header.touchEnabled ? 1 : 0;
    resMode_ = header.resourceMode;
    startPage_ = header.startPage;
    fileLoaded_ = doc_ && doc_->FileLoaded() ? 1 : 0;
    screenPrintMode_ = doc_ ? doc_->PrintFlag() : 1;
    bitmapHeader_ = MakeBitmapInfoHeader(width_, height_);
    stride_ = uint32_t(FrameStride(width_));
}

bool CTavi_SimulateView::MakeFrameBuffer()
{
    driver_.SetDocument(doc_);
    driver_.ResetForDocument(); // the driver lets go of the old buffer before it is freed
    std::vector<uint8_t>().swap(frame_);
    size_t bytes = bitmapHeader_.sizeImage;
    if (bytes == 0 || !allocateFrame_(frame_, bytes) || frame_.size() < bytes) {
        std::vector<uint8_t>().swap(frame_);
        return false;
    }
    return driver_.AttachScreen(width_, height_, frame_);
}

void CTavi_SimulateView::DrawStartScreen()
{
    driver_.FillRect565(0, 0, uint16_t(width_ - 1), uint16_t(height_ - 1), kStartFillColor);
    driver_.AllocBackupBuffer();
    driver_.AllocLayerBuffers();
    driver_.SetKeypadDefined(false);
    ResourceFileHeader defaults;
    const ResourceFileHeader& header = doc_ ? doc_->Header() : defaults;
    for (uint16_t font : {header.fontA, header.fontB})
        if (font != 0xFFFF)
            driver_.SetFont(font, 0xFFFF, 0, 0);
    driver_.DrawPicture(0, 0, 0, 0);
}

void CTavi_SimulateView::DeleteBodies()
{
    bodies_.clear();
    input_.dispatcher.SetKeyFocus(kNoIndex);
}

void CTavi_SimulateView::ResetPages()
{
    std::fill(pages_.begin(), pages_.end(), PageRecord{});
    pageCount_ = doc_ ? uint16_t(std::min<size_t>(doc_->Pages().size(), kMaxPages)) : 0;
    currentPageData_ = {};
    actionList_ = {};
    // The previous file's page number would name a page of this one.
    currentPage_ = kNoPage;
    pageShownSinceLoad_ = false;
    keyboardElement_ = kNoIndex;
    pageKeypad_.reset();
    pageKeyboard_.reset();
}

void CTavi_SimulateView::ShowStartPage()
{
    GuiSwitch(startPage_ == kNoPage ? 0 : startPage_);
}

void CTavi_SimulateView::PushStateToPanel()
{
    bool loaded = fileLoaded_ != 0;
    host_.PanelSetFileLoaded(PanelPage::Download, loaded);
    host_.PanelSetTouchMode(PanelPage::Download, touchEnabled_, 0);
    host_.PanelSetTouchMode(PanelPage::CtrlKey, touchEnabled_, 0);
    host_.PanelSetTouchMode(PanelPage::NumKey, touchEnabled_, 0);
    host_.PanelSetTouchMode(PanelPage::CtrlData, touchEnabled_, 0);
    host_.PanelSetView(this);
    host_.PanelSetFileLoaded(PanelPage::CtrlData, loaded);
    host_.PanelRefreshLists();
    host_.PanelSetPortMode(PanelPage::Download, simulatorMode_, ConnectPhase());
    host_.PanelSetPortMode(PanelPage::CtrlKey, simulatorMode_, 0);
    host_.PanelSetPortMode(PanelPage::NumKey, simulatorMode_, 0);
    host_.PanelSetPortMode(PanelPage::CtrlData, simulatorMode_, 0);
    host_.LogSetView(this);
}

void CTavi_SimulateView::PresentFrame(bool immediate)
{
    if (frame_.empty())
        return;
    host_.PresentFrame(immediate);
}

} // namespace tavi
