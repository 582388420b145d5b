// On-line debugging and download end to end: the view drives a module played
// over a pseudo-terminal (ModulePeer), the test being the view's
// user-interface thread. Timers are ticked by hand, the reopening's second
// (timer 3) too.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/simulator/fake_serial_device.h"
#include "tests/simulator/module_peer.h"
#include "tests/simulator/port_view_rig.h"
#include "writers/picture_items.h"
#include "writers/records/picture_button_record.h"
#include "writers/records/progress_bar_record.h"
#include "tests/support/view_rig.h"
#include "tests/support/wait_for.h"

namespace tavi::test {
namespace {

using Bytes = std::vector<uint8_t>;

// High half 0xBBBB selects the H series and low half 4300 gives model 43, the same type the peer
// answers with by default.
constexpr uint32_t kHSeries = 0xBBBB0000 | 4300;
// High half 0xAAAA selects the C series, and low half 7000 gives model 70.
constexpr uint32_t kCSeries = 0xAAAA0000 | 7000;

// Byte k of a test file is k * 7 + 3.
Bytes FileBytes(size_t n)
{
    // The uint8_t cast wraps the value modulo 256, so k = 37 gives 262, stored as 6. A packet
    // taken from an offset shifted by less than 256 fails the comparison.
    Bytes bytes(n);
    for (size_t k = 0; k < n; ++k)
        bytes[k] = uint8_t(k * 7 + 3);
    return bytes;
}

std::string WriteFile(const std::string& folder, const Bytes& bytes)
{
    // The length in the name keeps files of different sizes apart in the rig's folder. A second
    // file of the same size replaces the first.
    std::string path = folder + "image_" + std::to_string(bytes.size()) + ".bin";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

Bytes Slice(const Bytes& bytes, size_t from, size_t n)
{
    // The caller keeps from + n within the vector. The casts give the iterator arithmetic its
    // signed difference type.
    return Bytes(bytes.begin() + ptrdiff_t(from), bytes.begin() + ptrdiff_t(from + n));
}

TvrWriter OnePage()
{
    // Two pages, filled blue and green in RGB565, so the panel has a page 1 to switch to.
    TvrWriter w;
    w.AddPage(FilledPage(0x001F));
    w.AddPage(FilledPage(0x07E0));
    return w;
}

// The view on the slave of a pseudo-terminal, its port open in a mode.
struct Online : ::testing::Test {
    // writer is declared before rig, so the resource is already built when rig receives its
    // address.
    explicit Online(TvrWriter resource = OnePage()) : writer(std::move(resource)) {}
    void Open(uint8_t mode, ModulePeer::Options options = {})
    {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(rig.opened);
        rig.view->OnInitialUpdate();
        // The view talks to the slave end of the pseudo-terminal, while the peer reads and writes
        // the master end.
        rig.Configure(pty.slavePath(), 115200);
        mode == kSimulatorUsbDebug ? rig.view->OnModuleUsbMode() : rig.view->OnModuleUartMode();
        rig.view->OnOpenClosePort();
        ASSERT_TRUE(rig.view->PortOpen());
        // The peer is the last member, so it is destroyed first and its thread ends while pty
        // still exists.
        peer = std::make_unique<ModulePeer>(pty, std::move(options));
    }
    // Connects and waits for the module's answer (over the UART timer 2 sends the request).
    void ConnectAndIdentify()
    {
        // Over USB the request goes out at once. Over the UART the port first closes for a second,
        // and the request follows 50 handshake ticks after the reopening.
        view().OnPanelConnect();
        if (view().SimulatorMode() == kSimulatorUartDebug) {
            ASSERT_TRUE(rig.EndReopenWait());
            rig.Tick(kTimerHandshake, 50);
        }
        ASSERT_TRUE(Pump([&] { return !rig.host.answers.empty(); }));
    }
    bool Pump(const std::function<bool()>& done) { return rig.host.PumpUntil(view(), done); }
    bool DownloadIdle()
    {
        // State 0 is reached both when the download finishes and when it fails.
        return Pump([&] { return view().DownloadState() == 0; });
    }
    CTavi_SimulateView& view() { return *rig.view; }
    OnlineConnection& online() { return rig.view->Online(); }
    std::vector<PeerFrame> Frames(uint8_t cmd)
    {
        std::vector<PeerFrame> out;
        for (const PeerFrame& f : peer->frames)
            if (f.cmd == cmd)
                out.push_back(f);
        return out;
    }

    PtyPair pty;
    TvrWriter writer;
    PortViewRig rig{nullptr, &writer};
    std::unique_ptr<ModulePeer> peer;
};

// ---- Acknowledged packets over USB (H series)

struct PacketCase {
    size_t length;
    std::vector<size_t> packets;
};

// Names a parameter by its length in gtest's output.
void PrintTo(const PacketCase& c, std::ostream* os)
{
    *os << c.length << " bytes";
}

class PacketTransfer : public Online, public ::testing::WithParamInterface<PacketCase> {};

TEST_P(PacketTransfer, EraseWithTheLengthLittleEndianThenPacketsOfAtMost32)
{
    const PacketCase& c = GetParam();
    Open(kSimulatorUsbDebug);
    ConnectAndIdentify();
    EXPECT_EQ(rig.host.answers[0].Series(), ModuleSeries::H);
    Bytes file = FileBytes(c.length);
    ASSERT_TRUE(online().StartDownload(WriteFile(rig.Folder(), file), uint32_t(c.length), false));
    // Phase 2 holds right after the start, before any acknowledgement has been pumped.
    EXPECT_EQ(view().ConnectPhase(), 2);
    ASSERT_TRUE(DownloadIdle());

    std::vector<PeerFrame> erase = Frames(kCmdErase);
    ASSERT_EQ(erase.size(), 1u);
    // Lengths under 65536 fill only bytes 4 and 5, so 70 gives {0, 0, 0, 0, 70, 0, 0, 0}.
    EXPECT_EQ(erase[0].data, (Bytes{0, 0, 0, 0, uint8_t(c.length), uint8_t(c.length >> 8), 0, 0}));
    std::vector<PeerFrame> packets = Frames(kCmdDataPacket);
    ASSERT_EQ(packets.size(), c.packets.size());
    size_t at = 0;
    std::vector<uint32_t> progress;
    // Each packet must be the next slice of the file. at accumulates the expected progress: 32,
    // 64, 70 for a 70-byte file.
    for (size_t i = 0; i < packets.size(); ++i) {
        EXPECT_EQ(packets[i].data, Slice(file, at, c.packets[i])) << "packet " << i;
        at += c.packets[i];
        progress.push_back(uint32_t(at));
    }
    EXPECT_EQ(rig.host.progress, progress) << "the last progress is the file length";
    EXPECT_EQ(view().ConnectPhase(), 0);
    EXPECT_TRUE(view().PortOpen());
}

// 64 bytes split into two full packets with no short tail. An empty file still sends one empty
// data packet.
INSTANTIATE_TEST_SUITE_P(Sizes, PacketTransfer,
                         ::testing::Values(PacketCase{64, {32, 32}}, PacketCase{70, {32, 32, 6}},
                                           PacketCase{0, {0}}));

// ---- Raw streams: C series over USB, every module over the UART

TEST_F(Online, CSeriesOverUsbStreamsRawWithTheLengthBigEndian)
{
    // The peer takes the file as raw bytes after the erase and decodes the length big-endian.
    Open(kSimulatorUsbDebug, {.identifyAnswer = HandshakeAnswerBytes(kCSeries, 480, 272, 1u << 20),
                              .rawStream = true, .bigEndianLength = true});
    ConnectAndIdentify();
    Bytes file = FileBytes(2100);
    ASSERT_TRUE(online().StartDownload(WriteFile(rig.Folder(), file), 2100, true));
    ASSERT_TRUE(DownloadIdle());
    // The view can go idle before the pseudo-terminal has carried every byte across, so the test
    // also waits for the peer to have read the whole file.
    ASSERT_TRUE(peer->WaitFor([&](const ModulePeer& p) { return p.raw.size() >= file.size(); }));

    // 2100 is 0x0834, written most significant byte first.
    EXPECT_EQ(Frames(kCmdErase)[0].data, (Bytes{0, 0, 0, 0, 0x00, 0x00, 0x08, 0x34}));
    EXPECT_EQ(peer->raw, file);
    EXPECT_EQ(Frames(kCmdDataPacket).size(), 0u);
    // A raw stream reports progress once per 1024-byte block, and then once for the 52-byte tail
    // that reaches 2100.
    EXPECT_EQ(rig.host.progress, (std::vector<uint32_t>{1024, 2048, 2100}));
    EXPECT_EQ(view().ConnectPhase(), 0);
    EXPECT_TRUE(rig.host.failures.empty());
    EXPECT_EQ(rig.host.runningTimers.count(kTimerPortReopen), 0u) << "over USB the port stays open";
    EXPECT_TRUE(view().PortOpen());
}

TEST_F(Online, UartStreamsRawAndReopensThePortAtTheEnd)
{
    // The default answer is an H-series module at 800x480, yet over the UART the file still
    // streams raw.
    Open(kSimulatorUartDebug, {.rawStream = true});
    ConnectAndIdentify();
    EXPECT_EQ(rig.host.runningTimers.count(kTimerHandshake), 0u) << "the answer stops the resend";
    EXPECT_EQ(rig.host.answers[0].width, 800);
    Bytes file = FileBytes(100);
    ASSERT_TRUE(online().StartDownload(WriteFile(rig.Folder(), file), 100, false));
    ASSERT_TRUE(DownloadIdle());
    ASSERT_TRUE(peer->WaitFor([&](const ModulePeer& p) { return p.raw.size() >= file.size(); }));

    // The length 100 goes little-endian in byte 4.
    EXPECT_EQ(Frames(kCmdErase)[0].data, (Bytes{0, 0, 0, 0, 100, 0, 0, 0}));
    EXPECT_EQ(peer->raw, file);
    EXPECT_FALSE(view().PortOpen()) << "closed at the end, for a second";
    // Ending the reopen wait runs what timer 3's tick would do, so the port opens again.
    ASSERT_TRUE(rig.EndReopenWait());
    EXPECT_TRUE(view().PortOpen());
    EXPECT_EQ(view().ConnectPhase(), 0);
}

// ---- Connect over the UART

TEST_F(Online, UartWithoutAModuleTimesOutAfter50RequestsAndASecondConnectCountsAnew)
{
    // With no answer coming, the view keeps resending the identify request until it gives up.
    Open(kSimulatorUartDebug, {.answerIdentify = false});
    view().OnPanelConnect();
    EXPECT_EQ(view().ConnectPhase(), 1);
    ASSERT_TRUE(rig.EndReopenWait());
    // One request goes out per 50 handshake ticks, so 500 ticks send 10.
    rig.Tick(kTimerHandshake, 10 * 50);
    ASSERT_TRUE(peer->WaitFor([](const ModulePeer& p) { return p.Count(kCmdIdentify) == 10; }));

    view().OnPanelConnect(); // closes, waits and reopens: the count starts again
    ASSERT_TRUE(rig.EndReopenWait());
    // Drops the first connect's reports, so the counts below belong to the second connect alone.
    rig.host.handshake.clear();
    // 49 ticks are one short of the first request, so nothing is reported yet.
    rig.Tick(kTimerHandshake, 49);
    EXPECT_TRUE(rig.host.handshake.empty());
    // These ticks bring the total to 2500 = 50 * 50, sending requests 1 to 50. That makes 10 + 50
    // = 60 identify frames at the peer.
    rig.Tick(kTimerHandshake, 49 * 50 + 1);
    ASSERT_TRUE(peer->WaitFor([](const ModulePeer& p) { return p.Count(kCmdIdentify) == 60; }));
    ASSERT_EQ(rig.host.handshake.size(), 50u);
    // The first report is attempt 1, which shows the count did start again.
    EXPECT_EQ(rig.host.handshake.front(), 1);
    // The first frame of all, sent during the first connect, carries the identification text.
    EXPECT_EQ(peer->frames[0].data, Bytes(kIdentificationText.begin(), kIdentificationText.end()));

    // The 51st request's turn brings the time-out instead, and the handshake timer stops.
    rig.Tick(kTimerHandshake, 50);
    EXPECT_EQ(rig.host.handshake.back(), kHandshakeTimedOut);
    EXPECT_EQ(rig.host.runningTimers.count(kTimerHandshake), 0u);
    // The time-out closed the port, and ending the reopen wait opens it again.
    ASSERT_TRUE(rig.EndReopenWait());
    EXPECT_TRUE(view().PortOpen()) << "reopened in its normal receive mode";
    EXPECT_TRUE(rig.sleeper.sleeps.empty()) << "the user-interface thread never sleeps for it";
    EXPECT_EQ(view().ConnectPhase(), 0);
}

// ---- Answers and acknowledgements that come unasked

TEST_F(Online, AnUnsolicitedAnswerIsShownButStartsNoErase)
{
    Open(kSimulatorUsbDebug);
    // This answer is sent with no connect pressed, so the view is not waiting for it.
    peer->Send(kCmdIdentify, HandshakeAnswerBytes(kHSeries, 320, 240, 4096));
    ASSERT_TRUE(Pump([&] { return !rig.host.answers.empty(); }));
    EXPECT_EQ(rig.host.answers[0].height, 240);
    // The answer was unasked, so no erase may follow it and the download is refused.
    EXPECT_FALSE(online().StartDownload(WriteFile(rig.Folder(), FileBytes(10)), 10, false));
    EXPECT_EQ(view().DownloadState(), 0);
}

TEST_F(Online, AnAnswerOfExactly35DataBytesIsTakenAndOf34Ignored)
{
    Open(kSimulatorUsbDebug, {.answerIdentify = false});
    view().OnPanelConnect(); // frames from the ring from here on, not the first of a read alone
    // The 34-byte answer is one short of the shortest accepted, so only the 35-byte C-series
    // answer reaches the host.
    peer->Send(kCmdIdentify, HandshakeAnswerBytes(kHSeries, 320, 240, 4096, 34));
    peer->Send(kCmdIdentify, HandshakeAnswerBytes(kCSeries, 640, 480, 8192, 35));
    ASSERT_TRUE(Pump([&] { return !rig.host.answers.empty(); }));
    ASSERT_EQ(rig.host.answers.size(), 1u);
    EXPECT_EQ(rig.host.answers[0].capacity, 8192u);
    // Offsets 28 and 29 lie inside 35 bytes, so the GUI RAM field is still read.
    EXPECT_EQ(rig.host.answers[0].guiRam, 0x8000u);
}

TEST_F(Online, ASpuriousEraseAcknowledgementOverTheUartChangesNothing)
{
    Open(kSimulatorUartDebug, {.answerIdentify = false});
    rig.host.logShown = true;
    rig.host.loggedPackets.clear(); // the start page's report, logged at the initial update
    // An erase acknowledgement arrives while no download is running.
    peer->Send(kCmdErase, {0x00});
    peer->Send(0xE9, {0x00, 0x01}); // a frame behind it shows that the first was handled
    ASSERT_TRUE(Pump([&] { return !rig.host.loggedPackets.empty(); }));
    EXPECT_EQ(rig.host.loggedPackets.size(), 1u) << "only the page answer is logged";
    // A stray acknowledgement must start neither a stream nor the close and reopen that end a UART
    // session.
    EXPECT_EQ(rig.host.runningTimers.count(kTimerPortReopen), 0u) << "the port is not reopened";
    EXPECT_TRUE(view().PortOpen());
    EXPECT_EQ(view().DownloadState(), 0);
}

// ---- The panel during a download

TEST_F(Online, DuringADownloadKeysSelectsAndPagesActLocallyButOnlyTheResetGoes)
{
    // With the erase never acknowledged, the download stays waiting on it for the rest of the
    // test.
    Open(kSimulatorUsbDebug, {.ackErase = false});
    ConnectAndIdentify();
    ASSERT_TRUE(online().StartDownload(WriteFile(rig.Folder(), FileBytes(64)), 64, false));
    ASSERT_TRUE(peer->WaitFor([](const ModulePeer& p) { return p.Count(kCmdErase) == 1; }));

    // The key, the select and the page switch act on the simulated screen while the download
    // waits.
    view().OnPanelKey(0x0D, 0);
    view().OnPanelSelect(100);
    view().OnPanelSwitchPage(1);
    EXPECT_EQ(view().CurrentPage(), 1) << "the simulated screen follows";
    view().OnPanelResetGui();
    // The reset was requested last and the line keeps order. So once the reset has arrived, any
    // earlier request that was sent would have arrived too.
    ASSERT_TRUE(peer->WaitFor([](const ModulePeer& p) { return p.Count(kCmdReset) == 1; }));
    EXPECT_EQ(peer->Count(kCmdKey) + peer->Count(kCmdSelect) + peer->Count(kCmdSwitchPage), 0u);
    // The select's 100 and the page number are each logged as two bytes, high byte first.
    const std::vector<Bytes> logged{{kCmdKey, 0x0D, 0x00}, {kCmdSelect, 0x00, 100}, {kCmdSwitchPage, 0x00, 0x01},
                                    {kCmdReset}};
    EXPECT_EQ(rig.host.toModule, logged) << "every request is logged, sent or not";
}

TEST_F(Online, ANewConnectStopsTheDownloadAndAllowsANewErase)
{
    Open(kSimulatorUsbDebug, {.ackErase = false});
    ConnectAndIdentify();
    std::string path = WriteFile(rig.Folder(), FileBytes(64));
    ASSERT_TRUE(online().StartDownload(path, 64, false));
    // A second start is refused while the first erase waits for its acknowledgement.
    EXPECT_FALSE(online().StartDownload(path, 64, false)) << "the erase is sent already";
    // A new connect drops the waiting download, so the same file can start again with a second
    // erase.
    view().OnPanelConnect();
    EXPECT_EQ(view().DownloadState(), 0);
    EXPECT_TRUE(online().StartDownload(path, 64, false));
    ASSERT_TRUE(peer->WaitFor([](const ModulePeer& p) { return p.Count(kCmdErase) == 2; }));
}

// ---- Failures

TEST_F(Online, AFileShorterThanTheDocumentSaysIsNotSent)
{
    Open(kSimulatorUsbDebug);
    ConnectAndIdentify();
    // The file holds 40 bytes on disk but 64 are asked for, so it is refused. A missing file is
    // refused the same way, and each refusal shows a message.
    EXPECT_FALSE(online().StartDownload(WriteFile(rig.Folder(), FileBytes(40)), 64, false));
    EXPECT_FALSE(online().StartDownload(rig.Folder() + "missing.tvr", 64, false));
    ASSERT_EQ(rig.host.messages.size(), 2u);
    EXPECT_EQ(rig.host.messages[0], "Cannot read the resource file: the download has not started!");
    EXPECT_EQ(view().DownloadState(), 0);
    EXPECT_EQ(view().ConnectPhase(), 1);
    // Unlike the file starts above, the panel's erase does reach the module.
    EXPECT_EQ(view().OnPanelErase(false), (PanelAnswer{true, true})) << "the open document is read whole";
    ASSERT_TRUE(peer->WaitFor([](const ModulePeer& p) { return p.Count(kCmdErase) == 1; }));
}

// ---- U-disk

TEST_F(Online, ThePasswordGoesOnTheLineButTheLogSeesItMasked)
{
    Open(kSimulatorUsbDebug);
    const UDiskPassword password{'1', '2', '3', '4', '5', '6', '7', '8'};
    // true sends 'UOF' followed by the password, and false sends 'UON'.
    ASSERT_TRUE(online().SendUDiskSettings(true, password));
    ASSERT_TRUE(online().SendUDiskSettings(false, password));
    ASSERT_TRUE(peer->WaitFor([](const ModulePeer& p) { return p.frames.size() == 2; }));
    EXPECT_EQ(peer->frames[0].cmd, kCmdUDiskLock);
    EXPECT_EQ(peer->frames[0].data, (Bytes{'U', 'O', 'F', '1', '2', '3', '4', '5', '6', '7', '8'}));
    EXPECT_EQ(peer->frames[1].data, (Bytes{'U', 'O', 'N', '1', '2', '3', '4', '5', '6', '7', '8'}));
    // The log turns each of the eight password characters into '*', while the bytes on the line
    // stay as typed.
    const std::vector<Bytes> logged{{kCmdUDiskLock, 'U', 'O', 'F', '*', '*', '*', '*', '*', '*', '*', '*'},
                                    {kCmdUDiskUnlock, 'U', 'O', 'N', '*', '*', '*', '*', '*', '*', '*', '*'}};
    EXPECT_EQ(rig.host.toModule, logged);

    // In soft simulation the request is neither sent nor logged.
    view().OnSoftSimulateMode();
    EXPECT_FALSE(online().SendUDiskSettings(true, password)) << "never to the MCU of a soft simulation";
    EXPECT_EQ(rig.host.toModule.size(), 2u);
}

// ---- Failed raw write, and the view's end during a stream (a scripted line)

struct OnlineFake : ::testing::Test {
    // The line is shared with the fake device, so the test can script its reads, writes and errors
    // while the view holds the device.
    OnlineFake() : line(std::make_shared<FakeLine>()), rig(std::make_unique<FakeSerialDevice>(line), &writer) {}
    void SetUp() override
    {
        rig.Configure("/dev/null", 115200);
        rig.view->OnModuleUsbMode();
        rig.view->OnOpenClosePort();
        ASSERT_TRUE(rig.view->PortOpen());
        // This is a USB connect, so the identify request goes out with no reopen wait.
        rig.view->OnPanelConnect();
    }
    // An acknowledgement is the command with a single zero data byte.
    void Answer(uint8_t cmd) { line->Arrive(EncodeFrame(cmd, Bytes{0})); }

    TvrWriter writer = OnePage();
    std::shared_ptr<FakeLine> line;
    PortViewRig rig;
};

TEST_F(OnlineFake, AFailedRawWriteStopsTheStreamAndThePageShowsIt)
{
    OnlineConnection& online = rig.view->Online();
    ASSERT_TRUE(online.StartDownload(WriteFile(rig.Folder(), FileBytes(4096)), 4096, true));
    {
        std::lock_guard lock(line->mutex);
        // Writes fail only from here on, after the erase request has gone out, so the stream's
        // first write is the one that fails.
        line->writeError = EPIPE;
    }
    Answer(kCmdErase);
    ASSERT_TRUE(rig.host.PumpUntil(*rig.view, [&] { return !rig.host.failures.empty(); }));
    // The failure reports how far the stream came, which here is 0 bytes.
    EXPECT_EQ(rig.host.failures[0], 0u);
    EXPECT_TRUE(rig.host.progress.empty()) << "no completion shown";
    EXPECT_EQ(rig.view->DownloadState(), 0);
    EXPECT_EQ(rig.view->ConnectPhase(), 0);
}

TEST_F(OnlineFake, TheViewEndsWhileAStreamRuns)
{
    OnlineConnection& online = rig.view->Online();
    // A 1 MiB stream is long enough to still be running when the view is destroyed.
    ASSERT_TRUE(online.StartDownload(WriteFile(rig.Folder(), FileBytes(1 << 20)), 1 << 20, true));
    Answer(kCmdErase);
    // Waits until some bytes have gone, so the stream is under way.
    ASSERT_TRUE(rig.host.PumpUntil(*rig.view, [&] { return online.BytesSent() > 0; }));
    rig.view.reset(); // joins the thread before the port goes
    std::lock_guard lock(line->mutex);
    // Once the destructor has joined the stream's thread, the fake line's overlapped flag must be
    // clear.
    EXPECT_FALSE(line->overlapped);
}

// A line that takes a byte now and then: a new connect stops the stream at
// once, though its block is far from taken (a byte a tenth of a second: three
// seconds for the block).
TEST_F(OnlineFake, StoppingAStreamWaitsNotForATricklingLine)
{
    OnlineConnection& online = rig.view->Online();
    ASSERT_TRUE(online.StartDownload(WriteFile(rig.Folder(), FileBytes(4096)), 4096, true));
    // Counts the write calls made so far, to tell when the stream's first write begins.
    const int writeCalls = [&] {
        std::lock_guard lock(line->mutex);
        return line->writeCalls;
    }();
    // With no room the line takes nothing, so the first block's write stays blocked.
    line->SetRoom(0);
    Answer(kCmdErase);
    ASSERT_TRUE(WaitFor([&] {
        rig.view->DrainSerialEvents(); // the erase's acknowledgement starts the stream
        std::lock_guard lock(line->mutex);
        return line->writeCalls > writeCalls;
    })) << "the first block waits for the line";
    // One byte of room every 100 ms keeps the write taking bytes slowly. The jthread is asked to
    // stop and is joined when the test ends.
    std::jthread trickle([&](std::stop_token done) {
        while (!done.stop_requested()) {
            line->MakeRoom(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // Lets a few bytes trickle through, so the write is already in progress.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const auto start = std::chrono::steady_clock::now();
    ASSERT_NE(rig.view->DownloadState(), 0) << "the stream runs";
    rig.view->OnPanelConnect();
    // The connect must stop the stream within a second, far sooner than the trickle could take the
    // block.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(rig.view->DownloadState(), 0);
    EXPECT_TRUE(rig.host.errorBoxes.empty());
    EXPECT_LT(line->Written().size(), 100u) << "the stream stopped at its first block";
}

// A module's answer that reached the program before its line went runs
// after the port closed: too late, it reaches the log alone, and the page
// goes on saying that the port was lost.
TEST_F(OnlineFake, AGoneModulesAnswerStaysOffThePage)
{
    // The answer arrives before the error, and the receive thread queues it as one event.
    line->Arrive(EncodeFrame(kCmdIdentify, HandshakeAnswerBytes(kHSeries, 800, 480, 1u << 20)));
    // Waits until the answer is queued but not yet handled, so it is still pending when the port
    // goes.
    ASSERT_TRUE(WaitFor([&] { return rig.view->ComPort().QueuedBytes() >= sizeof(ComEvent); }));
    {
        std::lock_guard lock(line->mutex);
        line->readError = EIO; // the module's end goes away
        // Wakes the receive thread so it sees the read error and queues a second event behind the
        // answer.
        line->changed.notify_all();
    }
    ASSERT_TRUE(WaitFor([&] { return rig.view->ComPort().QueuedBytes() >= 2 * sizeof(ComEvent); }));
    rig.view->DrainSerialEvents();
    EXPECT_FALSE(rig.view->PortOpen());
    EXPECT_EQ(rig.host.connectEnds, std::vector<ConnectEnd>{ConnectEnd::PortLost});
    EXPECT_TRUE(rig.host.answers.empty());
    EXPECT_TRUE(rig.host.errorBoxes.empty());
}

// Over USB the port stays open after the stream: its end does not wait
// for the driver, which sends the rest at its own pace (a module may hold it
// back while it writes its flash).
TEST_F(OnlineFake, OverUsbTheEndWaitsNotForTheDriver)
{
    OnlineConnection& online = rig.view->Online();
    ASSERT_TRUE(online.StartDownload(WriteFile(rig.Folder(), FileBytes(100)), 100, true));
    // 40 bytes stay unsent in the driver, and over USB the view reports the end without waiting
    // for them.
    line->SetUnsent(40);
    Answer(kCmdErase);
    ASSERT_TRUE(rig.host.PumpUntil(*rig.view, [&] { return !rig.host.progress.empty(); }));
    EXPECT_EQ(rig.host.progress, (std::vector<uint32_t>{100}));
    EXPECT_TRUE(rig.view->PortOpen());
}

// Over the UART the session's end closes the port, which drops what the
// driver has not sent: the end is told once the line has sent the file. A
// line that stops sending fails the download where it stopped.
struct OnlineFakeUart : OnlineFake {
    // Replaces the USB set-up with UART mode and a connect that closes and reopens the port.
    void SetUp() override
    {
        rig.Configure("/dev/null", 115200);
        rig.view->OnModuleUartMode();
        rig.view->OnOpenClosePort();
        Connect();
    }
    void Connect()
    {
        rig.view->OnPanelConnect();
        // The connect closed the port, and ending the reopen wait opens it again before the test
        // goes on.
        ASSERT_TRUE(rig.EndReopenWait());
        ASSERT_TRUE(rig.view->PortOpen());
    }
    // Starts a 100-byte download whose line holds unsent bytes at the end;
    // true once the line took the file.
    bool StreamWithUnsent(size_t unsent)
    {
        if (!rig.view->Online().StartDownload(WriteFile(rig.Folder(), FileBytes(100)), 100, false))
            return false;
        line->SetUnsent(unsent);
        // These bytes were on the line before the stream, so the wait below counts only the file's
        // 100.
        const size_t erase = line->Written().size();
        line->Arrive(EncodeFrame(kCmdErase, Bytes{0})); // its acknowledgement starts the stream
        // Each check drains the view's events and then asks for exactly 100 more bytes written.
        return WaitFor([&] {
            rig.view->DrainSerialEvents();
            return line->Written().size() == erase + 100;
        });
    }
};

TEST_F(OnlineFakeUart, TheEndIsToldOnceTheLineHasSentTheFile)
{
    ASSERT_TRUE(StreamWithUnsent(40));
    // Two looks at the unsent count show the view polling the line while bytes remain.
    EXPECT_TRUE(line->WaitNextUnsentLook());
    EXPECT_TRUE(line->WaitNextUnsentLook());
    rig.view->DrainSerialEvents();
    EXPECT_TRUE(rig.host.progress.empty()) << "no end while the line sends";
    EXPECT_TRUE(rig.view->PortOpen());
    // Once the driver has sent everything, the view reports the end and closes the port.
    line->SetUnsent(0);
    ASSERT_TRUE(rig.host.PumpUntil(*rig.view, [&] { return !rig.host.progress.empty(); }));
    EXPECT_EQ(rig.host.progress, (std::vector<uint32_t>{100}));
    EXPECT_TRUE(rig.host.failures.empty());
    EXPECT_FALSE(rig.view->PortOpen()) << "the session's end closes the port, after the file went";

    ASSERT_TRUE(rig.EndReopenWait());
    Connect();
    // A second session on the reopened port, whose 30 unsent bytes never clear.
    ASSERT_TRUE(StreamWithUnsent(30));
    ASSERT_TRUE(rig.host.PumpUntil(*rig.view, [&] { return !rig.host.failures.empty(); }));
    // 100 bytes written minus 30 never sent leaves 70 reported.
    EXPECT_EQ(rig.host.failures, (std::vector<uint32_t>{70})) << "30 bytes the line never sent";
}

// ---- Mirroring a real module over the UART

constexpr uint16_t kBar = 200, kToggle = 201;
// RGB565 colours: blue, yellow, red, green and cyan.
constexpr uint16_t kPageBlue = 0x001F, kBarBack = 0xFFE0, kBarFill = 0xF800, kUpFace = 0x07E0, kDownFace = 0x07FF;

TvrWriter MirrorPage()
{
    TvrWriter w;
    // A 64x48 screen that holds a single page.
    w.header.width = 64;
    w.header.height = 48;
    // Items 0 and 1 are 20x10 solid pictures, the size of the button, one for each of its states.
    w.AddItem(SolidItem565(20, 10, kUpFace));
    w.AddItem(SolidItem565(20, 10, kDownFace));
    // Fills the whole page, from (0, 0) to (63, 47).
    TvrPage page = FilledPage(kPageBlue, 0, 0, 63, 47);
    ProgressBarRecord bar;
    bar.id = kBar;
    // Columns 0 to 39 and rows 0 to 9 give 40 columns for the bar's range of 0 to 100.
    bar.rect = {0, 0, 39, 9};
    bar.style = 11;
    bar.background = kBarBack;
    bar.fill = kBarFill;
    bar.max = 100;
    page.frames.push_back(ProgressBarRecordFrame(bar));
    PictureButtonRecord button;
    button.id = kToggle;
    // Columns 10 to 29 and rows 20 to 29, so the point (20, 25) lies inside the button.
    button.rect = {10, 20, 29, 29};
    button.kind = 0; // toggle
    // The up state shows picture 0 and the down state shows picture 1.
    button.upPicture = 0;
    button.downPicture = 1;
    page.frames.push_back(PictureButtonRecordFrame(button));
    w.AddPage(page);
    return w;
}

Pixel PixelAt(const CTavi_SimulateView& view, uint32_t x, uint32_t y)
{
    // Rows are stored bottom-up at Stride bytes each, with 3 bytes per pixel. On a 48-row screen,
    // y = 5 is stored row 42.
    size_t at = size_t(view.Height() - 1 - y) * view.Stride() + size_t(x) * 3;
    std::span<const uint8_t> bits = view.FrameBits();
    return Pixel{bits[at], bits[at + 1], bits[at + 2]};
}

struct OnlineMirror : Online {
    OnlineMirror() : Online(MirrorPage()) {}
};

TEST_F(OnlineMirror, UartMirrorsABarsAnswerAndAButtonsReportOnTheScreen)
{
    Open(kSimulatorUartDebug, {.answerIdentify = false});
    // Before any data from the module, the bar is empty and the toggle shows its up face.
    ASSERT_EQ(PixelAt(view(), 35, 5), Widened(kBarBack));
    ASSERT_EQ(PixelAt(view(), 20, 25), Widened(kUpFace));

    peer->Send(kCmdReadValue, {0x00, kBar, 0x10, 0x00, 0x4B, 0x00, 0x64}); // 75 of 100
    peer->Send(kCmdReport, {0x00, kToggle, 0x21, 0x01, 0x01, 0x00, 0x00});  // released, now on
    // The report was sent after the value, so once the button shows its down face the bar's frame
    // has been handled too.
    ASSERT_TRUE(Pump([&] { return PixelAt(view(), 20, 25) == Widened(kDownFace); }));
    // 75 of 100 over 40 columns fills 30 of them, columns 0 to 29. So x = 25 is filled and x = 35
    // is not.
    EXPECT_EQ(PixelAt(view(), 25, 5), Widened(kBarFill)) << "three quarters of 40 columns filled";
    EXPECT_EQ(PixelAt(view(), 35, 5), Widened(kBarBack));
    // The report sets the toggle's state as well as its face.
    EXPECT_EQ(view().FindBody(kToggle)->ToggleState(), 1);
}

} // namespace
} // namespace tavi::test
