// Page switch and page back: leave the shown page, replay the new page's
// drawing elements, draw its controls, play its transition and report it.

#include "resource/simulate_doc.h"
#include "simulator/page_walk.h"
#include "simulator/simulate_view.h"

namespace tavi {
namespace {

constexpr size_t kReportFlagByte = 120;
constexpr size_t kReportFlagValidByte = 121;
constexpr uint8_t kReportFlagValid = 0xA5;
constexpr uint8_t kReplayCharMode = 0x10;

} // namespace

void CTavi_SimulateView::GuiSwitch(uint16_t page)
{
    if (page >= pageCount_)
        return;
    ShowPage(page, false);
    history_.Push(page);
    FlushReports();
    host_.PanelUpdateGuiState(page);
}

void CTavi_SimulateView::GuiBack()
{
    std::optional<uint16_t> page = history_.Back(pageCount_);
    if (!page)
        return;
    ShowPage(*page, true);
    FlushReports();
    host_.PanelUpdateGuiState(*page);
}

void CTavi_SimulateView::ShowPage(uint16_t page, bool back)
{
    LeaveShownPage(back);
    PageTransition transition = DecodeTransition(doc_ ? doc_->Page(page).transition : 0);
    bool prepared = PrepareTransition(transition);
    currentPage_ = page;
    currentPageData_ = PageBytes(page);
    actionList_ = {};
    keyFocus_ = kNoIndex;
    driver_.PushTextState();
    driver_.PushDrawState();
    driver_.SetCharMode(kReplayCharMode, 0);
    keyboardElement_ = kNoIndex;
    ReplayPageElements();
    driver_.PopTextState();
    driver_.PopDrawState();
    driver_.SaveToBackup();
    DrawPageBodies();
    keypad_.ShowPlaced();
    if (prepared)
        RunTransition(driver_, transition, *sleeper_, [this] { PresentFrame(true); });
    driver_.SelectBuffer(kBufferMain);
    pageShownSinceLoad_ = true;
    QueuePageSwitchReport(page);
}

void CTavi_SimulateView::LeaveShownPage(bool back)
{
    if (currentPage_ != kNoPage) {
        StopPageTimers();
        driver_.EnableTextCursor(0);
    }
    // A page back closes the pop-up before it forgets the keypad placed on the old page.
    if (back)
        ClosePopupInput();
    pageKeypad_.reset();
    keypad_.Hide();
    if (!back)
        ClosePopupInput();
    ReleasePageBodies();
}

// The first page after a load is shown without its transition.
bool CTavi_SimulateView::PrepareTransition(const PageTransition& transition)
{
    if (!pageShownSinceLoad_ || !transition.Runs())
        return false;
    driver_.CopyBuffer(kBufferOldPage, kBufferMain);
    driver_.SelectBuffer(kBufferNewPage);
    return true;
}

void CTavi_SimulateView::ReplayPageElements()
{
    uint16_t number = 0;
    size_t actions = WalkPageDrawing(currentPageData_, [&](const WalkedFrame& frame) {
        if (frame.cmd != kBodyRecordCommand)
            ExecuteDrawElement(frame, number++);
        return true;
    });
    if (actions != kNoActions)
        actionList_ = currentPageData_.subspan(actions);
}

void CTavi_SimulateView::ReplayDrawElement(uint16_t n)
{
    if (currentPage_ == kNoPage)
        return;
    uint16_t number = 0;
    WalkPageDrawing(currentPageData_, [&](const WalkedFrame& frame) {
        if (frame.cmd == kBodyRecordCommand)
            return false;
        if (number == n) {
            ExecuteDrawElement(frame, number);
            return false;
        }
        ++number;
        return true;
    });
}

void CTavi_SimulateView::QueuePageSwitchReport(uint16_t page)
{
    const PageRecord& record = pages_[page];
    uint8_t send = 1;
    if (record.header[kReportFlagValidByte] == kReportFlagValid)
        send = record.header[kReportFlagByte] == 1 ? 1 : 0;
    QueueReport(kReportPageSwitch, 0, uint8_t(page >> 8), uint8_t(page), 0, 0, send);
}

void CTavi_SimulateView::StopPageTimers()
{
    if (currentPage_ >= pageCount_)
        return;
    const PageRecord& record = pages_[currentPage_];
    for (size_t i = 0; i < record.bodyCount && record.firstBody + i < bodies_.size(); ++i)
        StopBodyTimer(bodies_[record.firstBody + i]->BodyID);
}

} // namespace tavi
