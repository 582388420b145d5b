/*
 * Records each ViewHost call as one text line in calls, in call order. Side lists keep the
 * messages, error boxes, logged packets, log notes and value refreshes, and runningTimers maps
 * each started id to its period. FakeSleeper adds its waits to the same call list when it has a
 * host, so sleeps and presents can be checked as one sequence. Clear empties the logs between test
 * steps.
 */
#include "tests/support/fake_view_host.h"

namespace tavi::test {
namespace {

// Gives the page name used as the prefix of each panel call line; "?" appears only for a value
// outside the four cases.
const char* PageName(PanelPage page)
{
    switch (page) {
    case PanelPage::Download: return "Download";
    case PanelPage::CtrlKey: return "CtrlKey";
    case PanelPage::NumKey: return "NumKey";
    case PanelPage::CtrlData: return "CtrlData";
    }
    return "?";
}

} // namespace

void FakeViewHost::PresentFrame(bool immediate)
{
    ++presents;
    calls.push_back(immediate ? "present now" : "present");
}

void FakeViewHost::SetScrollSizes(uint16_t width, uint16_t height)
{
    scrollWidth = width;
    scrollHeight = height;
    calls.push_back("scroll " + std::to_string(width) + " " + std::to_string(height));
}

void FakeViewHost::StartTimer(uint32_t id, uint32_t periodMs)
{
    // Starting an id that is already running replaces its period, so the map holds one entry per
    // id.
    runningTimers[id] = periodMs;
    calls.push_back("start " + std::to_string(id) + " " + std::to_string(periodMs));
}

void FakeViewHost::StopTimer(uint32_t id)
{
    // Stopping an id that is not running still records a "stop" line; the erase does nothing in
    // that case.
    runningTimers.erase(id);
    calls.push_back("stop " + std::to_string(id));
}

void FakeViewHost::ShowMessage(const std::string& text)
{
    messages.push_back(text);
    calls.push_back("message");
}

void FakeViewHost::ShowErrorBox(const std::string& caption, const std::string& text)
{
    errorBoxes.push_back(caption + ": " + text);
    calls.push_back("error box");
    // The hook runs after the box is recorded, so a test can already see it in errorBoxes from
    // inside the hook.
    if (onErrorBox)
        onErrorBox();
}

void FakeViewHost::LogSentPacket(uint8_t cmd, std::span<const uint8_t> data)
{
    // Each packet is stored as one vector, with the command byte first and then the data.
    std::vector<uint8_t> packet{cmd};
    packet.insert(packet.end(), data.begin(), data.end());
    loggedPackets.push_back(std::move(packet));
}

void FakeViewHost::PanelSetFileLoaded(PanelPage page, bool loaded)
{
    calls.push_back(std::string(PageName(page)) + ".SetFileLoaded " + (loaded ? "1" : "0"));
}

void FakeViewHost::PanelSetTouchMode(PanelPage page, uint8_t touch, uint8_t second)
{
    calls.push_back(std::string(PageName(page)) + ".SetTouchMode " + std::to_string(touch) + " " +
                    std::to_string(second));
}

void FakeViewHost::PanelSetPortMode(PanelPage page, uint8_t mode, uint8_t connectPhase)
{
    calls.push_back(std::string(PageName(page)) + ".SetPortMode " + std::to_string(mode) + " " +
                    std::to_string(connectPhase));
}

void FakeViewHost::PanelSetView(CTavi_SimulateView* view)
{
    // Only whether a view was given is recorded, not which view.
    calls.push_back(view ? "CtrlData.SetView" : "CtrlData.SetView none");
}

void FakeViewHost::PanelRefreshLists()
{
    calls.push_back("CtrlData.RefreshLists");
}

void FakeViewHost::PanelUpdateGuiState(uint16_t page)
{
    calls.push_back("CtrlData.UpdateGuiState " + std::to_string(page));
}

std::vector<std::string> FakeViewHost::CallsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const auto& call : calls)
        if (call.rfind(prefix, 0) == 0)
            out.push_back(call);
    return out;
}

void FakeViewHost::Clear()
{
    calls.clear();
    messages.clear();
    errorBoxes.clear();
    // runningTimers, wakeUps, the scroll sizes, logShown and onErrorBox are left as they are by
    // Clear.
    presents = 0;
    loggedPackets.clear();
    logNotes.clear();
    refreshedValues.clear();
}

void FakeSleeper::SleepMs(uint32_t milliseconds)
{
    sleeps.push_back(milliseconds);
    if (host_)
        host_->calls.push_back("sleep " + std::to_string(milliseconds));
    // onSleep runs after the wait is recorded, so it finds its own "sleep" line already in the
    // list.
    if (onSleep)
        onSleep(milliseconds);
}

} // namespace tavi::test
