// Page switch and page back: leave the shown page, replay the new page's
// drawing elements, draw its controls, play its transition and report it.

#include <algorithm>

#include "resource/simulate_doc.h"
#include "simulator/page_walk.h"
#include "simulator/page_engine.h"

namespace tavi {
namespace {

// When header byte 121 holds 0xA5, byte 120 decides whether the page-switch report is sent;
// otherwise it is always sent.
constexpr size_t kReportFlagByte = 120;
constexpr size_t kReportFlagValidByte = 121;
constexpr uint8_t kReportFlagValid = 0xA5;
constexpr uint8_t kReplayCharMode = 0x10;

} // namespace

// pages_ is sized to kMaxPages at once, and ResetPages caps pageCount_ at kMaxPages, so
// pages_[page] is valid for any page below pageCount_.
PageEngine::PageEngine(ViewContext& context, PageReports& reports, PageFocus& focus, PagePopups& popups)
    : ctx_(context), driver_(context.driver), reports_(reports), focus_(focus), popups_(popups), pages_(kMaxPages)
{
}

void PageEngine::DeleteBodies()
{
    bodies_.clear();
    // The focus is an index into bodies_, so it is cleared along with the list.
    focus_.SetKeyFocus(kNoIndex);
}

void PageEngine::ResetPages()
{
    // A record left at its default has firstBody kNoIndex and bodyCount 0, which ShownRun turns
    // into an empty run.
    std::fill(pages_.begin(), pages_.end(), PageRecord{});
    pageCount_ = ctx_.doc ? uint16_t(std::min<size_t>(ctx_.doc->Pages().size(), kMaxPages)) : 0;
    currentPageData_ = {};
    actionList_ = {};
    // The previous file's page number would name a page of this one.
    currentPage_ = kNoPage;
    pageShownSinceLoad_ = false;
    keyboardElement_ = kNoIndex;
    pageKeypad_.reset();
    pageKeyboard_.reset();
}

void PageEngine::ShowStartPage()
{
    // A start page of kNoPage falls back to page 0; GuiSwitch ignores it when the file has no
    // pages.
    GuiSwitch(ctx_.module.startPage == kNoPage ? 0 : ctx_.module.startPage);
}

void PageEngine::GuiSwitch(uint16_t page)
{
    if (page >= pageCount_)
        return;
    ShowPage(page, false);
    // Only a switch pushes. After GuiBack has moved the top back, the next switch overwrites the
    // entry beyond it.
    history_.Push(page);
    reports_.FlushReports();
    ctx_.hosts.panel.PanelUpdateGuiState(page);
}

void PageEngine::GuiBack()
{
    // Gives none before any switch, or when the previous entry is empty or out of range; the shown
    // page then stays.
    std::optional<uint16_t> page = history_.Back(pageCount_);
    if (!page)
        return;
    ShowPage(*page, true);
    reports_.FlushReports();
    ctx_.hosts.panel.PanelUpdateGuiState(*page);
}

void PageEngine::ShowPage(uint16_t page, bool back)
{
    // Leaving still reads the old currentPage_, so it must run before currentPage_ changes.
    LeaveShownPage(back);
    PageTransition transition = DecodeTransition(ctx_.doc ? ctx_.doc->Page(page).transition : 0);
    // Prepared before the replay, so the old page is copied from the main buffer before the new
    // one is drawn.
    bool prepared = PrepareTransition(transition);
    currentPage_ = page;
    currentPageData_ = PageBytes(page);
    actionList_ = {};
    // Cleared here because DrawPageBodies sets the focus to a control that shows its focused look.
    focus_.SetKeyFocus(kNoIndex);
    // The pushed states are popped after the replay, so font and mode settings made by drawing
    // elements do not outlast it.
    driver_.PushTextState();
    driver_.PushDrawState();
    driver_.SetCharMode(kReplayCharMode, 0);
    keyboardElement_ = kNoIndex;
    ReplayPageElements();
    driver_.PopTextState();
    driver_.PopDrawState();
    // Saved after the elements but before the controls, so RestoreBodyArea later brings back the
    // page background under a hidden control.
    driver_.SaveToBackup();
    DrawPageBodies();
    popups_.ShowPlacedKeypad();
    if (prepared)
        RunTransition(driver_, transition, ctx_.sleeper, [this] { ctx_.PresentFrame(true); });
    // The main buffer is selected again whether or not a transition drew on the new-page buffer.
    driver_.SelectBuffer(kBufferMain);
    pageShownSinceLoad_ = true;
    QueuePageSwitchReport(page);
}

void PageEngine::LeaveShownPage(bool back)
{
    // With no page shown, StopPageTimers would do nothing anyway; ReleasePageBodies needs no check
    // because ShownRun is then empty.
    if (currentPage_ != kNoPage) {
        StopPageTimers();
        driver_.EnableTextCursor(0);
    }
    // A page back closes the pop-up before it forgets the keypad placed on the old page.
    if (back)
        popups_.ClosePopupInput();
    pageKeypad_.reset();
    popups_.HideKeypad();
    if (!back)
        popups_.ClosePopupInput();
    ReleasePageBodies();
}

// The first page after a load is shown without its transition.
bool PageEngine::PrepareTransition(const PageTransition& transition)
{
    if (!pageShownSinceLoad_ || !transition.Runs())
        return false;
    driver_.CopyBuffer(kBufferOldPage, kBufferMain);
    driver_.SelectBuffer(kBufferNewPage);
    return true;
}

void PageEngine::ReplayPageElements()
{
    uint16_t number = 0;
    size_t actions = WalkPageDrawing(currentPageData_, [&](const WalkedFrame& frame) {
        // Only non-control frames are numbered, matching the numbering used by ReplayDrawElement.
        if (frame.cmd != kBodyRecordCommand)
            ExecuteDrawElement(frame, number++);
        return true;
    });
    // The action list runs from the offset of the first action record to the end of the page.
    if (actions != kNoActions)
        actionList_ = currentPageData_.subspan(actions);
}

void PageEngine::ReplayDrawElement(uint16_t n)
{
    if (currentPage_ == kNoPage)
        return;
    uint16_t number = 0;
    WalkPageDrawing(currentPageData_, [&](const WalkedFrame& frame) {
        // This walk stops at the first control record, so an element placed after one is never
        // found by its number.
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

void PageEngine::QueuePageSwitchReport(uint16_t page)
{
    const PageRecord& record = pages_[page];
    uint8_t send = 1;
    if (record.header[kReportFlagValidByte] == kReportFlagValid)
        send = record.header[kReportFlagByte] == 1 ? 1 : 0;
    // The page goes as high byte then low byte; page 300 gives 1, 44.
    reports_.QueueReport(kReportPageSwitch, 0, uint8_t(page >> 8), uint8_t(page), 0, 0, send);
}

void PageEngine::StopPageTimers()
{
    if (currentPage_ >= pageCount_)
        return;
    const PageRecord& record = pages_[currentPage_];
    // Also bounded by bodies_.size(), in case the list is shorter than the record claims.
    for (size_t i = 0; i < record.bodyCount && record.firstBody + i < bodies_.size(); ++i)
        ctx_.StopBodyTimer(bodies_[record.firstBody + i]->BodyID);
}

} // namespace tavi
