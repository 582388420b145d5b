#pragma once
// A serial device as the port class needs it: open a path with a line setting,
// purge, wait until readable (with a wake-up from another thread), read, write,
// close. SerialDevice is the interface, so tests and the port can use a fake;
// MakeTermiosSerialDevice gives the POSIX one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace tavi {

struct SerialSettings {
    uint32_t baud = 9600;
    char parity = 'N';      // 'N', 'E' or 'O'
    uint8_t dataBits = 8;   // 5-8
    uint8_t stopBits = 1;   // 1 or 2
};

enum class SerialOpenStatus {
    Opened,       // open and configured
    ConfigFailed, // open, but a configuration call failed (failedCall, error)
    CannotOpen,   // the device could not be opened, or is no terminal (ENOTTY) (error)
    RateRefused,  // the device refused the baud rate; it has been closed again (error)
};

struct SerialOpenResult {
    SerialOpenStatus status = SerialOpenStatus::CannotOpen;
    const char* failedCall = ""; // the configuration call that failed
    int error = 0;               // errno
};

// What a wait watches besides the wake-up.
struct SerialWatch {
    bool device = true; // false: the wake-up alone (the back-off after a failure)
    bool read = true;   // bytes to read; without it only the device hanging up or failing
    bool write = false; // room in the line for more bytes
};

enum class SerialWait {
    Ready,    // readable (bytes, or a condition that a read will report) or writable, as the flags say
    TimedOut, // nothing happened for the whole wait
    Woken,    // Wake() was called
    HungUp,   // the device hung up or failed with nothing left to read (error)
    Failed,   // the wait itself failed (error)
};

struct SerialWaitResult {
    SerialWait status = SerialWait::TimedOut;
    int error = 0;
    bool readable = false;
    bool writable = false;
};

// count bytes moved; error is 0 or an errno. A read with count 0 and no error
// found nothing waiting; a hang-up reads as EIO.
struct SerialIo {
    size_t count = 0;
    int error = 0;
};

// The last close of an opening, taken out of its device (TakeClose): a
// serial driver may hold it until the line has sent what the driver still
// holds, up to half a minute at a low rate, so it can be run where that wait
// keeps no one. It owns what it closes; its destruction finishes it too.
class SerialClosing {
public:
    virtual ~SerialClosing() = default;
    // Closes; may wait for the line. Once is enough.
    virtual void Finish() = 0;
};

class SerialDevice {
public:
    virtual ~SerialDevice() = default;

    // Opens the path for reading and writing, exclusively, raw, with the setting.
    virtual SerialOpenResult Open(const std::string& path, const SerialSettings& settings) = 0;
    virtual void Close() = 0;
    // Leaves the device closed at once, ready for another opening, and hands
    // over what is left of the close when it may wait for the line (none
    // when the close is done: a device whose close never waits, such as a
    // pseudo-terminal, or nothing open).
    virtual std::unique_ptr<SerialClosing> TakeClose()
    {
        Close();
        return nullptr;
    }
    virtual bool IsOpen() const = 0;
    // Drops the stale bytes queued in; false when the call failed. What is
    // queued out is another matter (DiscardOutput).
    virtual bool Purge() = 0;
    // Drops what was written and the line has not sent yet, so that the
    // close has less to wait for. A serial driver may not be able to (a USB
    // adapter's holds on to its buffer): its close still waits (TakeClose).
    // A pseudo-terminal's other end would lose what it has not read yet.
    virtual void DiscardOutput() {}
    // How many bytes written the driver holds and has not sent yet: 0 when
    // it cannot tell (a pseudo-terminal holds none: its other end has them);
    // none when the device is gone.
    virtual std::optional<size_t> Unsent() const { return 0; }
    // Waits at most timeoutMs (-1: no limit) for what watch names or a wake-up.
    virtual SerialWaitResult Wait(int timeoutMs, SerialWatch watch) = 0;
    // Ends a current or the next Wait with Woken. Safe from any thread.
    virtual void Wake() = 0;
    // Reads what is waiting, up to dest.size(), without blocking.
    virtual SerialIo Read(std::span<uint8_t> dest) = 0;
    // Writes what the line takes now, without waiting: count may fall short
    // of the size, and is 0 without an error when the line is full.
    virtual SerialIo Write(std::span<const uint8_t> bytes) = 0;
};

std::unique_ptr<SerialDevice> MakeTermiosSerialDevice();

// True for the errors of a device that went away (a pulled USB adapter, a
// pseudo-terminal whose other end closed): EIO, ENXIO, ENODEV.
bool IsDeviceGoneError(int error);

} // namespace tavi
