#pragma once
// A view host and a sleeper that record what the simulation view asks of
// them, in order, for tests that check presents, timers, messages, panel
// pushes and transition waits.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sleeper.h"
#include "simulator/view_host.h"

namespace tavi::test {

class FakeViewHost : public ViewHost {
public:
    void PresentFrame(bool immediate) override;
    void SetScrollSizes(uint16_t width, uint16_t height) override;
    void StartTimer(uint32_t id, uint32_t periodMs) override;
    void StopTimer(uint32_t id) override;
    void ShowMessage(const std::string& text) override;
    // Recorded in errorBoxes as "caption: text"; runs onErrorBox inside, as the box's event loop would.
    void ShowErrorBox(const std::string& caption, const std::string& text) override;
    bool IsLogShown() const override { return logShown; }
    void LogSentPacket(uint8_t cmd, std::span<const uint8_t> data) override;
    void LogNote(const std::string& text) override { logNotes.push_back(text); }
    void PanelSetFileLoaded(PanelPage page, bool loaded) override;
    void PanelSetTouchMode(PanelPage page, uint8_t touch, uint8_t second) override;
    void PanelSetPortMode(PanelPage page, uint8_t mode, uint8_t connectPhase) override;
    void PanelSetView(CTavi_SimulateView* view) override;
    void PanelRefreshLists() override;
    void PanelUpdateGuiState(uint16_t page) override;
    void PanelRefreshValue(uint16_t id) override { refreshedValues.push_back(id); }
    void WakeForSerialEvents() override { ++wakeUps; }

    // Every call as one line, e.g. "present", "present now", "start 0 500",
    // "stop 101", "Download.SetFileLoaded 1", "CtrlData.SetView".
    std::vector<std::string> calls;
    std::vector<std::string> messages;
    std::vector<std::string> errorBoxes;
    std::function<void()> onErrorBox;
    std::map<uint32_t, uint32_t> runningTimers; // id -> period
    int presents = 0;
    int wakeUps = 0;
    uint16_t scrollWidth = 0, scrollHeight = 0;
    bool logShown = false;
    // Kept apart from calls: the packets logged as sent (command, then data),
    // the log's own lines and the data-page refreshes, in order.
    std::vector<std::vector<uint8_t>> loggedPackets;
    std::vector<std::string> logNotes;
    std::vector<uint16_t> refreshedValues;

    // The calls whose text starts with prefix.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
    void Clear();
};

// Counts the waits asked for; "sleep <ms>" lines go into the host's call list
// when one is given, so waits and presents are seen in their order. onSleep,
// when set, runs in each wait: what happens meanwhile, or a real wait.
class FakeSleeper : public Sleeper {
public:
    explicit FakeSleeper(FakeViewHost* host = nullptr) : host_(host) {}
    void SleepMs(uint32_t milliseconds) override;

    std::vector<uint32_t> sleeps;
    std::function<void(uint32_t)> onSleep;

private:
    FakeViewHost* host_;
};

} // namespace tavi::test
