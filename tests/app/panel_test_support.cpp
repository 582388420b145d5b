/*
 * Stands in for the panel commands by appending one text line per request to sent, so tests
 * compare lines; Erase returns whatever eraseAnswer holds.
 */
#include "tests/app/panel_test_support.h"

#include <cstdio>

namespace tavi::test {

void RecordingPanelCommands::Connect(uint8_t portMode)
{
    sent.push_back("connect " + std::to_string(portMode));
}

PanelAnswer RecordingPanelCommands::Erase(bool cSeries)
{
    sent.push_back(cSeries ? "erase c" : "erase other");
    return eraseAnswer;
}

// Each password byte becomes two uppercase hex digits, so a byte 0x0A adds "0A"; hex holds the two
// digits and the terminating NUL.
void RecordingPanelCommands::UDisk(bool lock, const UDiskPassword& password)
{
    std::string line = lock ? "udisk lock " : "udisk unlock ";
    char hex[3];
    for (uint8_t b : password) {
        std::snprintf(hex, sizeof hex, "%02X", b);
        line += hex;
    }
    sent.push_back(line);
}

void RecordingPanelCommands::Key(uint8_t code, PanelKeyEvent event)
{
    char text[16];
    // The event goes above the code's low eight bits: code 0x5A with an event of value 2 prints
    // "key 0x25A".
    std::snprintf(text, sizeof text, "key 0x%X", unsigned(code) | (unsigned(event) << 8));
    sent.push_back(text);
}

} // namespace tavi::test
