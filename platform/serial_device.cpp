/*
 * Implements SerialDevice on a non-blocking POSIX descriptor. Open takes the path exclusively, and
 * Configure applies a raw line with either a standard speed code or the custom-rate interface,
 * then checks the speed the driver kept. Wait polls the descriptor together with an event flag
 * that Wake raises from other threads. TakeClose detaches the descriptor and hands its last close
 * to a DescriptorClosing, except for a pseudo-terminal; Close and the destructor finish that close
 * on the calling thread.
 */
#include "platform/serial_device.h"

#include "platform/event_flag.h"
#include "platform/serial_baud_rate.h"
#include "platform/serial_identity.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <utility>

namespace tavi {
namespace {

// Raw 8-bit line: no echo, no translation, no signals. VMIN 1 with the
// non-blocking descriptor makes an empty line read as EAGAIN and only a hang-up
// read as 0 (with VMIN 0 both would read as 0).
bool SetLineSettings(termios& tio, const SerialSettings& settings)
{
    // Indexed by dataBits - 5, so 8 data bits gives index 3, CS8.
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    if (settings.dataBits < 5 || settings.dataBits > 8 || settings.stopBits < 1 || settings.stopBits > 2)
        return false;
    if (settings.parity != 'N' && settings.parity != 'E' && settings.parity != 'O')
        return false;
    cfmakeraw(&tio);
    // Clear the frame bits before setting them from settings, and drop hardware flow control.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= kSizes[settings.dataBits - 5] | CLOCAL | CREAD;
    if (settings.parity != 'N')
        tio.c_cflag |= PARENB | (settings.parity == 'O' ? PARODD : 0);
    if (settings.stopBits == 2)
        tio.c_cflag |= CSTOPB;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    return true;
}

// A pseudo-terminal's close never waits: its other end has what it took.
bool IsPseudoTerminal(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && IsPseudoTerminalMajor(::major(st.st_rdev));
}

// The descriptor's last close, which a serial driver holds until its output
// has gone or its closing wait is over.
class DescriptorClosing final : public SerialClosing {
public:
    explicit DescriptorClosing(int fd) : fd_(fd) {}
    ~DescriptorClosing() override { Finish(); }
    DescriptorClosing(const DescriptorClosing&) = delete;
    DescriptorClosing& operator=(const DescriptorClosing&) = delete;

    void Finish() override
    {
        // The exchange to -1 makes every Finish after the first a no-op.
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
    }

private:
    int fd_;
};

class TermiosSerialDevice final : public SerialDevice {
public:
    TermiosSerialDevice() = default;
    // Close finishes any last close here, on the destroying thread, so this may wait for the line.
    ~TermiosSerialDevice() override { Close(); }
    TermiosSerialDevice(const TermiosSerialDevice&) = delete;
    TermiosSerialDevice& operator=(const TermiosSerialDevice&) = delete;

    SerialOpenResult Open(const std::string& path, const SerialSettings& settings) override;
    void Close() override;
    std::unique_ptr<SerialClosing> TakeClose() override;
    bool IsOpen() const override { return fd_ >= 0; }
    bool Purge() override { return fd_ >= 0 && tcflush(fd_, TCIFLUSH) == 0; }
    void DiscardOutput() override;
    std::optional<size_t> Unsent() const override;
    SerialWaitResult Wait(int timeoutMs, SerialWatch watch) override;
    void Wake() override;
    SerialIo Read(std::span<uint8_t> dest) override;
    SerialIo Write(std::span<const uint8_t> bytes) override;

private:
    SerialOpenResult Configure(const SerialSettings& settings);
    SerialOpenResult Refuse(SerialOpenStatus status, int error);

    EventFlag wake_;
    int fd_ = -1;
};

SerialOpenResult TermiosSerialDevice::Open(const std::string& path, const SerialSettings& settings)
{
    // Any earlier opening is closed first, and its last close is finished on this thread.
    Close();
    if (path.empty())
        return {SerialOpenStatus::CannotOpen, "", ENOENT};
    // O_NONBLOCK keeps open, reads and writes from blocking; O_NOCTTY keeps the tty from becoming
    // the controlling terminal.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {SerialOpenStatus::CannotOpen, "", errno};
    fd_ = fd;
    ioctl(fd_, TIOCEXCL); // not shared; a non-tty simply refuses it
    return Configure(settings);
}

SerialOpenResult TermiosSerialDevice::Configure(const SerialSettings& settings)
{
    termios tio{};
    if (tcgetattr(fd_, &tio) != 0) {
        // A file, /dev/null or /dev/zero opens, but is no line: its reads
        // would end at once or never stop.
        if (errno == ENOTTY)
            return Refuse(SerialOpenStatus::CannotOpen, ENOTTY);
        // ConfigFailed returns leave the descriptor open, unlike Refuse.
        return {SerialOpenStatus::ConfigFailed, "tcgetattr()", errno};
    }
    // Bad data bits, stop bits or parity report EINVAL before anything is written to the device.
    if (!SetLineSettings(tio, settings))
        return {SerialOpenStatus::ConfigFailed, "tcsetattr()", EINVAL};
    BaudRateChoice rate = ChooseBaudRate(settings.baud);
    if (rate.kind == BaudRateKind::Invalid)
        return Refuse(SerialOpenStatus::RateRefused, EINVAL);
    if (rate.kind == BaudRateKind::Standard) {
        cfsetispeed(&tio, speed_t(rate.speedCode));
        cfsetospeed(&tio, speed_t(rate.speedCode));
    }
    // The custom path still sets the line here first; ApplyCustomBaudRate replaces its speed
    // afterwards.
    if (tcsetattr(fd_, TCSANOW, &tio) != 0)
        return {SerialOpenStatus::ConfigFailed, "tcsetattr()", errno};
    if (rate.kind == BaudRateKind::Custom) {
        int error = ApplyCustomBaudRate(fd_, settings.baud);
        return error ? Refuse(SerialOpenStatus::RateRefused, error) : SerialOpenResult{SerialOpenStatus::Opened};
    }
    // A driver may keep a different speed than the one asked for, so the standard rate is read
    // back and compared exactly.
    termios back{};
    if (tcgetattr(fd_, &back) != 0 || cfgetospeed(&back) != speed_t(rate.speedCode))
        return Refuse(SerialOpenStatus::RateRefused, EINVAL);
    return {SerialOpenStatus::Opened};
}

SerialOpenResult TermiosSerialDevice::Refuse(SerialOpenStatus status, int error)
{
    // Closing on refusal leaves the device closed, as RateRefused and ENOTTY promise.
    Close();
    return {status, "", error};
}

void TermiosSerialDevice::DiscardOutput()
{
    if (fd_ >= 0)
        tcflush(fd_, TCOFLUSH);
}

std::optional<size_t> TermiosSerialDevice::Unsent() const
{
    int queued = 0;
    if (fd_ < 0)
        return std::nullopt;
    // An ioctl failure for a gone device gives none; any other failure reads as 0, the cannot-tell
    // answer.
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0)
        return IsDeviceGoneError(errno) ? std::nullopt : std::optional<size_t>(0);
    return size_t(std::max(queued, 0));
}

void TermiosSerialDevice::Close()
{
    if (std::unique_ptr<SerialClosing> closing = TakeClose())
        closing->Finish();
}

std::unique_ptr<SerialClosing> TermiosSerialDevice::TakeClose()
{
    if (fd_ < 0)
        return nullptr;
    // fd_ goes to -1 before anything else, so the device reads as closed while the handed-over
    // close is still running.
    const int fd = std::exchange(fd_, -1);
    // Drops the TIOCEXCL hold, so the same path can be opened again while this descriptor's close
    // is still pending.
    ioctl(fd, TIOCNXCL);
    if (IsPseudoTerminal(fd)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<DescriptorClosing>(fd);
}

// Without POLLIN asked for, poll still tells a hang-up or an error, so the
// device is watched for going away while its bytes are left alone.
SerialWaitResult TermiosSerialDevice::Wait(int timeoutMs, SerialWatch watch)
{
    const short events = short((watch.read ? POLLIN : 0) | (watch.write ? POLLOUT : 0));
    pollfd fds[2] = {{wake_.fd(), POLLIN, 0}, {fd_, events, 0}};
    // Without watch.device, or once closed, only the wake flag is polled, because fds[1] is left
    // out of the count.
    nfds_t count = watch.device && fd_ >= 0 ? 2 : 1;
    int ready = poll(fds, count, timeoutMs);
    // A signal that interrupts poll is reported as Woken, so the caller checks its state and waits
    // again.
    if (ready < 0)
        return errno == EINTR ? SerialWaitResult{SerialWait::Woken} : SerialWaitResult{SerialWait::Failed, errno};
    if (ready == 0)
        return {SerialWait::TimedOut};
    // A wake-up wins over device events; poll reports those again on the next Wait for as long as
    // they last.
    if (fds[0].revents) {
        wake_.Lower();
        return {SerialWait::Woken};
    }
    const short got = fds[1].revents;
    // A hang-up or error with nothing left to read would wake every wait at once.
    if (!(got & POLLIN) && (got & (POLLHUP | POLLERR | POLLNVAL)))
        return {SerialWait::HungUp, (got & POLLNVAL) ? EBADF : EIO};
    // Readable also covers a hang-up or error that still has data, which a later Read reports.
    return {SerialWait::Ready, 0, (got & POLLIN) != 0, (got & POLLOUT) != 0};
}

void TermiosSerialDevice::Wake()
{
    wake_.Raise();
}

SerialIo TermiosSerialDevice::Read(std::span<uint8_t> dest)
{
    if (fd_ < 0)
        return {0, EBADF};
    // An empty span returns before read, whose 0 would otherwise look like a hang-up.
    if (dest.empty())
        return {};
    ssize_t n = ::read(fd_, dest.data(), dest.size());
    if (n > 0)
        return {size_t(n), 0};
    if (n == 0)
        return {0, EIO}; // hang-up: the device went away
    // EAGAIN is the empty line under VMIN 1 and non-blocking mode; both it and EINTR give count 0
    // with no error.
    if (errno == EAGAIN || errno == EINTR)
        return {};
    return {0, errno};
}

SerialIo TermiosSerialDevice::Write(std::span<const uint8_t> bytes)
{
    if (fd_ < 0)
        return {0, EBADF};
    size_t done = 0;
    // For example, 100 bytes with the line taking 64 and then EAGAIN return count 64 and error 0.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += size_t(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && errno != EAGAIN)
            return {done, errno};
        else
            break; // the line is full
    }
    return {done, 0};
}

} // namespace

std::unique_ptr<SerialDevice> MakeTermiosSerialDevice()
{
    return std::make_unique<TermiosSerialDevice>();
}

bool IsDeviceGoneError(int error)
{
    return error == EIO || error == ENXIO || error == ENODEV;
}

} // namespace tavi
