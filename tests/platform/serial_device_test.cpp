#include "platform/serial_device.h"

#include "platform/file_util.h"
#include "platform/serial_baud_rate.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wait_for.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <termios.h>
#include <unistd.h>

namespace tavi {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(SerialBaudRate, StandardRatesUseTermiosCodesOthersTheCustomInterface)
{
    struct Case {
        uint32_t baud;
        BaudRateKind kind;
        uint32_t code;
    };
    const Case cases[] = {
        {9600, BaudRateKind::Standard, B9600},     {19200, BaudRateKind::Standard, B19200},
        {115200, BaudRateKind::Standard, B115200}, {921600, BaudRateKind::Standard, B921600},
        {14400, BaudRateKind::Custom, 0},          {56000, BaudRateKind::Custom, 0},
        {128000, BaudRateKind::Custom, 0},         {256000, BaudRateKind::Custom, 0},
        {0, BaudRateKind::Invalid, 0},
    };
    for (const Case& c : cases) {
        BaudRateChoice choice = ChooseBaudRate(c.baud);
        EXPECT_EQ(choice.kind, c.kind) << c.baud;
        EXPECT_EQ(choice.speedCode, c.code) << c.baud;
    }
}

TEST(SerialBaudRate, ADriverMayRoundACustomRateByAFewPercent)
{
    EXPECT_TRUE(BaudRateAccepted(256000, 256000));
    EXPECT_TRUE(BaudRateAccepted(256000, 250000)); // 2.3 %
    EXPECT_FALSE(BaudRateAccepted(256000, 240000)); // 6.3 %
    EXPECT_FALSE(BaudRateAccepted(256000, 38400)); // the rate was ignored
    EXPECT_TRUE(BaudRateAccepted(14400, 14406));
}

struct DeviceOnPty : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(pty.ok()); }
    termios Line()
    {
        termios tio{};
        tcgetattr(pty.masterFd(), &tio);
        return tio;
    }
    test::PtyPair pty;
    std::unique_ptr<SerialDevice> device = MakeTermiosSerialDevice();
};

TEST_F(DeviceOnPty, OpensRawWithTheLineSetting)
{
    SerialOpenResult open = device->Open(pty.slavePath(), {9600, 'N', 8, 1});
    ASSERT_EQ(open.status, SerialOpenStatus::Opened) << std::strerror(open.error);
    termios tio = Line();
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B9600));
    EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | CSTOPB), tcflag_t(CS8));
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);

    ASSERT_EQ(device->Open(pty.slavePath(), {115200, 'O', 7, 2}).status, SerialOpenStatus::Opened);
    tio = Line();
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B115200));
    // A pseudo-terminal forces 8 bits without parity; the stop bits it keeps.
    EXPECT_EQ(tio.c_cflag & CSTOPB, tcflag_t(CSTOPB));
}

TEST_F(DeviceOnPty, WaitsReadsAndWrites)
{
    ASSERT_EQ(device->Open(pty.slavePath(), {115200}).status, SerialOpenStatus::Opened);
    EXPECT_EQ(device->Wait(0, {}).status, SerialWait::TimedOut);
    device->Wake();
    EXPECT_EQ(device->Wait(5000, {}).status, SerialWait::Woken);
    EXPECT_EQ(device->Wait(0, {}).status, SerialWait::TimedOut); // one wake, one woken wait

    const Bytes sent{0x55, 0x0A, 0x0D, 0x11, 0x13, 0x03, 0xFF}; // no byte is translated or eaten
    ASSERT_TRUE(pty.Write(sent));
    SerialWaitResult ready = device->Wait(5000, {});
    ASSERT_EQ(ready.status, SerialWait::Ready);
    EXPECT_TRUE(ready.readable);
    EXPECT_FALSE(ready.writable) << "not asked for";
    EXPECT_EQ(device->Wait(0, {.device = false}).status, SerialWait::TimedOut); // the device is not watched
    EXPECT_EQ(device->Wait(0, {.read = false}).status, SerialWait::TimedOut);   // its bytes are left alone
    Bytes got(64);
    SerialIo io = device->Read(got);
    EXPECT_EQ(io.error, 0);
    got.resize(io.count);
    EXPECT_EQ(got, sent);
    io = device->Read(got);
    EXPECT_EQ(io.count, 0u);
    EXPECT_EQ(io.error, 0);

    io = device->Write(sent);
    EXPECT_EQ(io.count, sent.size());
    EXPECT_EQ(pty.Read(sent.size()), sent);
}

// A peer that does not read: a write takes what fits and no more, without
// waiting or failing, and once the peer reads, a wait for room says so and
// the line takes bytes again. A pseudo-terminal may say it has room before
// it takes any (the port backs off then): the test waits and writes again.
TEST_F(DeviceOnPty, AFullLineTakesWhatFitsAndTellsWhenItHasRoom)
{
    ASSERT_EQ(device->Open(pty.slavePath(), {115200}).status, SerialOpenStatus::Opened);
    const Bytes block(4096, 0x5A);
    size_t written = 0;
    SerialIo io;
    for (int i = 0; i < 1000; ++i) { // until the line takes nothing
        io = device->Write(block);
        ASSERT_EQ(io.error, 0);
        written += io.count;
        if (io.count == 0)
            break;
    }
    ASSERT_EQ(io.count, 0u) << "the line never filled";

    EXPECT_EQ(pty.Read(written).size(), written);
    // Until a wait for room is followed by a write that takes bytes; a wait
    // that says anything but room ends the tries, as does a failed write.
    SerialWaitResult room;
    ASSERT_TRUE(test::WaitFor([&] {
        room = device->Wait(5000, {.read = false, .write = true});
        if (room.status != SerialWait::Ready || !room.writable || room.readable)
            return true;
        io = device->Write(block);
        return io.count > 0 || io.error != 0;
    })) << "the line has room but never takes bytes";
    ASSERT_EQ(room.status, SerialWait::Ready);
    EXPECT_TRUE(room.writable);
    EXPECT_FALSE(room.readable);
    EXPECT_EQ(io.error, 0);
    EXPECT_GT(io.count, 0u);
}

// The device going away is heard also by a wait that leaves its bytes unread.
TEST_F(DeviceOnPty, AHangUpIsHeardWithoutReading)
{
    ASSERT_EQ(device->Open(pty.slavePath(), {115200}).status, SerialOpenStatus::Opened);
    ASSERT_TRUE(pty.Write(Bytes{0x55, 0x03}));
    EXPECT_EQ(device->Wait(0, {.read = false}).status, SerialWait::TimedOut);
    pty.HangUp();
    EXPECT_EQ(device->Wait(5000, {.read = false}).status, SerialWait::HungUp);
}

// A pseudo-terminal's close never waits for the line, so none is handed
// over; what its peer has not read stays for it.
TEST_F(DeviceOnPty, APseudoTerminalClosesAtOnceAndItsPeerKeepsWhatItHasNotRead)
{
    ASSERT_EQ(device->Open(pty.slavePath(), {115200}).status, SerialOpenStatus::Opened);
    const Bytes sent{0x55, 0x01, 0x00, 0x00, 0xAA};
    ASSERT_EQ(device->Write(sent).count, sent.size());
    EXPECT_EQ(device->TakeClose(), nullptr);
    EXPECT_FALSE(device->IsOpen());
    EXPECT_EQ(pty.Read(sent.size()), sent);
    EXPECT_EQ(device->TakeClose(), nullptr) << "nothing open";
    EXPECT_EQ(device->Open(pty.slavePath(), {115200}).status, SerialOpenStatus::Opened);
}

TEST_F(DeviceOnPty, OpenFailures)
{
    SerialOpenResult missing = device->Open("/dev/tavi-no-such-port", {9600});
    EXPECT_EQ(missing.status, SerialOpenStatus::CannotOpen);
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_EQ(device->Open("", {9600}).status, SerialOpenStatus::CannotOpen);
    EXPECT_FALSE(device->IsOpen());

    // Paths that open but are no terminal: refused, and left closed.
    test::ScratchFolder folder;
    const std::string file = (folder.path / "not-a-port").string();
    std::ofstream(file) << "bytes";
    for (const std::string& path : {std::string("/dev/null"), std::string("/dev/zero"), file}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(device->Open(pty.slavePath(), {9600}).status, SerialOpenStatus::Opened);
        SerialOpenResult notTty = device->Open(path, {9600});
        EXPECT_EQ(notTty.status, SerialOpenStatus::CannotOpen);
        EXPECT_EQ(notTty.error, ENOTTY);
        EXPECT_FALSE(device->IsOpen());
    }

    SerialOpenResult badParity = device->Open(pty.slavePath(), {9600, 'X', 8, 1});
    EXPECT_EQ(badParity.status, SerialOpenStatus::ConfigFailed);
    EXPECT_STREQ(badParity.failedCall, "tcsetattr()");

    EXPECT_EQ(device->Open(pty.slavePath(), {0}).status, SerialOpenStatus::RateRefused);
    EXPECT_FALSE(device->IsOpen());
    EXPECT_EQ(device->Write(Bytes{1}).error, EBADF);
}

// Whether a pseudo-terminal keeps a custom rate depends on the kernel; where it
// refuses one, the refusal must close the device.
TEST_F(DeviceOnPty, CustomRatesOpenOrAreRefusedCleanly)
{
    for (uint32_t baud : {14400u, 56000u, 128000u, 256000u}) {
        SerialOpenResult open = device->Open(pty.slavePath(), {baud});
        if (open.status == SerialOpenStatus::RateRefused) {
            EXPECT_FALSE(device->IsOpen()) << baud;
            continue;
        }
        EXPECT_EQ(open.status, SerialOpenStatus::Opened) << baud;
        EXPECT_TRUE(device->IsOpen()) << baud;
    }
}

} // namespace
} // namespace tavi
