#pragma once
// Where the simulation view writes the communication log: the packets it
// sends and receives as command and data (the log rebuilds and comments the
// frame), the stray bytes the receiver skipped, and lines of its own. The
// view asks whether the log is shown before it copies what arrives on the
// line. Every call has a do-nothing default.

#include <cstdint>
#include <span>
#include <string>

namespace tavi {

class CommLogSink {
public:
    virtual ~CommLogSink() = default;

    virtual bool IsLogShown() const { return false; }
    // A packet from the module side: an answer or report of the simulated
    // module, or in UART debugging a packet of the real module.
    virtual void LogSentPacket(uint8_t cmd, std::span<const uint8_t> data) { (void)cmd, (void)data; }
    // A packet the simulated module received from the MCU (fromMcu), or one
    // the PC sends to a real module.
    virtual void LogReceivedPacket(uint8_t cmd, std::span<const uint8_t> data, bool fromMcu)
    {
        (void)cmd, (void)data, (void)fromMcu;
    }
    // Received bytes that belong to no frame, as they came: from the MCU, or
    // in UART debugging from the real module.
    virtual void LogRawBytes(std::span<const uint8_t> bytes, bool fromMcu) { (void)bytes, (void)fromMcu; }
    // A line of the view's own, such as a report it had to drop.
    virtual void LogNote(const std::string& text) { (void)text; }
};

} // namespace tavi
