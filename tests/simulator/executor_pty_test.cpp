// Soft simulation end to end over a pseudo-terminal: the view opens the
// slave as its serial port with the real receiver, the test plays the MCU on
// the master byte for byte and is the view's user-interface thread, draining
// the port's events when the receiver wakes it.

#include <gtest/gtest.h>

#include "tests/simulator/command_rig.h"
#include "tests/support/pty_pair.h"

namespace tavi::test {
namespace {

constexpr Pixel kBlack{0, 0, 0};
constexpr Pixel kRed{0, 0, 248};
constexpr Pixel kBlue{248, 0, 0};

const Bytes kReadPage{0x55, 0x01, 0xE9, 0xE9, 0xAA};
const Bytes kPage0{0x55, 0x03, 0xE9, 0x00, 0x00, 0xE9, 0xAA};
const Bytes kPage2{0x55, 0x03, 0xE9, 0x00, 0x02, 0xEB, 0xAA};
const Bytes kPage0Report{0x55, 0x08, 0xEB, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xEA, 0xAA};
const Bytes kPage2Report{0x55, 0x08, 0xEB, 0x00, 0x00, 0xFF, 0x00, 0x02, 0x00, 0x00, 0xEC, 0xAA};

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct ExecutorOnPty : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(rig.opened);
        rig.host.logShown = true; // every handled frame and run shows in the log
        CComPort& port = rig.view->ComPort();
        ASSERT_TRUE(port.Open(&rig.portListener, pty.slavePath(), SerialSettings{115200, 'N', 8, 1}));
        ASSERT_TRUE(port.StartMonitoring());
    }
    void TearDown() override { rig.view->ComPort().Close(); }

    size_t Handled() const { return rig.host.received.size() + rig.host.rawRuns.size(); }
    // The MCU sends bytes holding `events` frames and stray runs; the view
    // handles them; then the answers are read off the line.
    Bytes Exchange(const Bytes& bytes, size_t events, size_t answerBytes)
    {
        size_t target = Handled() + events;
        EXPECT_TRUE(pty.Write(bytes));
        EXPECT_TRUE(rig.host.PumpUntil(*rig.view, [&] { return Handled() >= target; }));
        return pty.Read(answerBytes);
    }

    PtyPair pty;
    CommandRig rig{MakeTermiosSerialDevice()};
};

TEST_F(ExecutorOnPty, PageSwitchAndPageRead)
{
    EXPECT_EQ(Exchange(kReadPage, 1, kPage0.size()), kPage0);

    const Bytes switchByte{0x55, 0x02, 0xE8, 0x02, 0xEA, 0xAA};
    EXPECT_EQ(Exchange(Join({switchByte, kReadPage}), 2, 19), Join({kPage2Report, kPage2}));
    EXPECT_EQ(rig.view->CurrentPage(), 2);

    const Bytes backToZero{0x55, 0x02, 0xE8, 0x00, 0xE8, 0xAA};
    const Bytes switchWord{0x55, 0x03, 0xE8, 0x00, 0x02, 0xEA, 0xAA};
    EXPECT_EQ(Exchange(Join({backToZero, switchWord, kReadPage}), 3, 31),
              Join({kPage0Report, kPage2Report, kPage2}));
}

TEST_F(ExecutorOnPty, ClearModes)
{
    Exchange(Bytes{0x55, 0x02, 0x80, 0x55, 0xD5, 0xAA}, 1, 0);
    EXPECT_EQ(rig.Px(0, 0), kBlue);
    EXPECT_EQ(rig.Px(799, 479), kBlue);
    const Bytes redPen{0x55, 0x04, 0x84, 0x01, 0xF8, 0x00, 0x7D, 0xAA};
    Exchange(Join({redPen, Bytes{0x55, 0x02, 0x80, 0xAA, 0x2A, 0xAA}}), 2, 0);
    EXPECT_EQ(rig.Px(400, 240), kRed);
    Exchange(Bytes{0x55, 0x02, 0x80, 0x00, 0x80, 0xAA}, 1, 0);
    EXPECT_EQ(rig.Px(400, 240), kRed);
}

TEST_F(ExecutorOnPty, OneAndTwoByteCharacters)
{
    // Fonts 0 and 1 in red, then C4E3 at (100, 200) and 'A' at (300, 200).
    const Bytes fonts{0x55, 0x05, 0x81, 0x00, 0x00, 0xF8, 0x00, 0x79, 0xAA,
                      0x55, 0x05, 0x81, 0x00, 0x01, 0xF8, 0x00, 0x7A, 0xAA};
    const Bytes gb{0x55, 0x07, 0x08, 0x00, 0x64, 0x00, 0xC8, 0xC4, 0xE3, 0xDB, 0xAA};
    const Bytes ascii{0x55, 0x06, 0x08, 0x01, 0x2C, 0x00, 0xC8, 0x41, 0x3E, 0xAA};
    Exchange(Join({fonts, gb, ascii}), 4, 0);
    EXPECT_TRUE(rig.host.rawRuns.empty()) << "every frame taken";
    EXPECT_EQ(rig.Px(100, 200), kRed);
    EXPECT_EQ(rig.Px(115, 215), kRed);
    EXPECT_EQ(rig.Px(116, 200), kBlack);
    EXPECT_EQ(rig.Px(307, 215), kRed);
    EXPECT_EQ(rig.Px(308, 200), kBlack);
}

TEST_F(ExecutorOnPty, DateAnswer)
{
    rig.clock->now = LocalDateTime{2026, 12, 13, 0, 9, 30, 0}; // Sunday
    EXPECT_EQ(Exchange(Bytes{0x55, 0x01, 0xD3, 0xD3, 0xAA}, 1, 10),
              (Bytes{0x55, 0x06, 0xD3, 0x07, 0xEA, 0x0C, 0x0D, 0x00, 0xDD, 0xAA}));
}

TEST_F(ExecutorOnPty, ResetSendsTheStartPageReport)
{
    Exchange(Bytes{0x55, 0x02, 0xE8, 0x02, 0xEA, 0xAA}, 1, kPage2Report.size());
    EXPECT_EQ(Exchange(Join({Bytes{0x55, 0x01, 0xC0, 0xC0, 0xAA}, kReadPage}), 2, 19),
              Join({kPage0Report, kPage0}));
}

// Each case is followed by a page read: its answer is the first thing on the line.
TEST_F(ExecutorOnPty, NoAnswerForUnknownIdsAndCodes)
{
    const Bytes unknownId{0x55, 0x03, 0xE0, 0x01, 0xF4, 0xD5, 0xAA};
    EXPECT_EQ(Exchange(Join({unknownId, kReadPage}), 2, kPage0.size()), kPage0);
    const Bytes circle{0x55, 0x07, 0x05, 0x00, 0x10, 0x00, 0x10, 0x00, 0x05, 0x3A, 0xAA};
    EXPECT_EQ(Exchange(Join({circle, kReadPage}), 2, kPage0.size()), kPage0);
    const Bytes known{0x55, 0x03, 0xE0, 0x00, 0x64, 0x44, 0xAA};
    EXPECT_EQ(Exchange(known, 1, 10), (Bytes{0x55, 0x06, 0xE0, 0x00, 0x64, 0x10, 0x07, 0xE0, 0x3B, 0xAA}));
}

TEST_F(ExecutorOnPty, StrayRunIsOneLogLine)
{
    Exchange(Join({Bytes{0x01, 0x02, 0x03, 0x04, 0x05}, kReadPage}), 2, kPage0.size());
    EXPECT_EQ(rig.host.rawRuns, std::vector<Bytes>{(Bytes{0x01, 0x02, 0x03, 0x04, 0x05})});
    ASSERT_EQ(rig.host.received.size(), 1u);
    EXPECT_EQ(rig.host.received[0], Bytes{0xE9});
}

TEST_F(ExecutorOnPty, NoiseBetweenFramesChangesNothing)
{
    const Bytes redPen{0x55, 0x04, 0x84, 0x01, 0xF8, 0x00, 0x7D, 0xAA};
    const Bytes fill{0x55, 0x09, 0x04, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x13, 0x00, 0x13, 0x3E, 0xAA}; // (10,10)-(19,19)
    const Bytes noise{0x00, 0xAA, 0x13, 0x7F, 0x80};
    Bytes stream = Join({noise, redPen, noise, fill, noise, kReadPage});
    EXPECT_EQ(Exchange(stream, 6, kPage0.size()), kPage0);
    EXPECT_EQ(rig.host.received.size(), 3u);
    EXPECT_EQ(rig.Px(10, 10), kRed);
    EXPECT_EQ(rig.Px(19, 19), kRed);
    EXPECT_EQ(rig.Px(20, 20), kBlack);
    EXPECT_EQ(rig.view->CurrentPage(), 0);
}

} // namespace
} // namespace tavi::test
