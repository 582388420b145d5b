#pragma once
// A PanelCommands that writes each request as a short line, for the panel
// page tests: "connect 2", "erase c", "key 0x25A", "udisk lock 3132333435363738".

#include <string>
#include <vector>

#include "app/panel_commands.h"
#include "app/edition_texts.h"

namespace tavi::test {

class RecordingPanelCommands : public PanelCommands {
public:
    void Connect(uint8_t portMode) override;
    // Answered with eraseAnswer (sent, unless a test plays a view that refuses).
    PanelAnswer Erase(bool cSeries) override;
    void ResetGui() override { sent.push_back("reset"); }
    void NumberKeys(bool on) override { sent.push_back(on ? "numkeys on" : "numkeys off"); }
    void SyncClock() override { sent.push_back("rtc"); }
    void OpenClosePort() override { sent.push_back("port"); }
    void UDisk(bool lock, const UDiskPassword& password) override;
    // The key with the panel channel's value: 0x200 press, 0x100 release.
    void Key(uint8_t code, PanelKeyEvent event) override;

    std::vector<std::string> sent;
    PanelAnswer eraseAnswer{true, true};
};

inline AppLocale LocaleOf(Edition edition)
{
    return {edition, edition == Edition::Chinese ? UiLanguage::Chinese : UiLanguage::English};
}

} // namespace tavi::test
