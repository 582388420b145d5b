// The view's timer ticks: its own (the text cursor and the file-change poll),
// and the others handed to their rooms: the identification resend to the
// on-line connection, the reopening's second, the wait for a device's close
// and the serial-port presence watch to the serial connection, the timers of
// the controls, whose ids are their BodyIDs from 100 on, to the page engine.

#include "resource/simulate_doc.h"
#include "simulator/simulate_view.h"

namespace tavi {
namespace {

bool IsBodyTimer(uint32_t id)
{
    return id >= kFirstBodyTimer && id < kNoBody;
}

} // namespace

void CTavi_SimulateView::OnTimer(uint32_t id)
{
    switch (id) {
    case kTimerTextCursor: TextCursorTick(); break;
    case kTimerFileWatch: FileWatchTick(); break;
    case kTimerHandshake: online_.HandshakeTick(); break;
    case kTimerPortReopen: serial_.PortReopenTick(); break;
    case kTimerPortCloseWait: serial_.PortCloseWaitTick(); break;
    case kTimerPortWatch: serial_.PortWatchTick(); break;
    default:
        if (IsBodyTimer(id))
            pages_.BodyTimerTick(uint16_t(id));
        break;
    }
}

void CTavi_SimulateView::TextCursorTick()
{
    if (ctx_.driver.ToggleTextCursor())
        PresentFrame();
}

// Ticks that come while the main window's question is up (its dialog runs
// the event loop) leave the file alone, so the change is neither asked twice
// nor taken by a poll that nobody answers.
void CTavi_SimulateView::FileWatchTick()
{
    if (DownloadState() != 0 || fileNoticeShown_ || !ctx_.watchedDoc || !ctx_.watchedDoc->IsFileChanged())
        return;
    fileNoticeShown_ = true;
    ctx_.hosts.dialogs.ResourceFileChanged();
    fileNoticeShown_ = false;
}

} // namespace tavi
