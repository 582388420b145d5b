// The view's timer ticks: the text cursor, the file-change poll, the
// identification resend, the serial-port presence watch and the timers of the
// controls, whose ids are their BodyIDs from 100 on.

#include <algorithm>
#include <array>

#include "resource/simulate_doc.h"
#include "simulator/simulate_view.h"

namespace tavi {
namespace {

uint16_t Coord(int32_t v)
{
    return uint16_t(std::clamp<int32_t>(v, 0, 0xFFFF));
}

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
    case kTimerPortWatch: PortWatchTick(); break;
    default:
        if (IsBodyTimer(id))
            BodyTimerTick(uint16_t(id));
        break;
    }
}

void CTavi_SimulateView::StartBodyTimer(uint16_t id, uint32_t periodMs)
{
    if (IsBodyTimer(id))
        host_.StartTimer(id, periodMs);
}

void CTavi_SimulateView::StopBodyTimer(uint16_t id)
{
    if (IsBodyTimer(id))
        host_.StopTimer(id);
}

void CTavi_SimulateView::TextCursorTick()
{
    if (driver_.ToggleTextCursor())
        PresentFrame();
}

// Ticks that come while the main window's question is up (its dialog runs
// the event loop) leave the file alone, so the change is neither asked twice
// nor taken by a poll that nobody answers.
void CTavi_SimulateView::FileWatchTick()
{
    if (DownloadState() != 0 || fileNoticeShown_ || !watchedDoc_ || !watchedDoc_->IsFileChanged())
        return;
    fileNoticeShown_ = true;
    host_.ResourceFileChanged();
    fileNoticeShown_ = false;
}

// The device is looked up, never opened: opening a port toggles its control
// lines, and many boards reset on that.
void CTavi_SimulateView::PortWatchTick()
{
    WatchedPresence presence = LookAtWatchedDevice();
    if (presence == WatchedPresence::Absent && portOpen_)
        ClosePortQuietly();
    else if (presence == WatchedPresence::Reopenable && !portOpen_ && !OpenSerialPort(watchedDevice_, watchedBaud_))
        FailSerialOpen();
}

// ---- Control timers

// The control on the shown page first: another page may use the same id. Its
// step may draw under a merged control, which is then redrawn.
void CTavi_SimulateView::BodyTimerTick(uint16_t id)
{
    CTavi_BodyGlo* body = FindBodyOnPage(id);
    if (!body)
        body = FindBody(id);
    if (!body)
        return;
    bool covered = IsCoveredByPopup(Coord(body->X0), Coord(body->Y0), Coord(body->X1), Coord(body->Y1));
    BodyEvent event = body->TimerStep(covered);
    RedrawChangedMerge(*body);
    AfterBodyEvent(*body, event);
}

} // namespace tavi
