// The program itself, ended by a signal the way a terminal (Ctrl+C: SIGINT;
// closing it: SIGHUP) or the end of a session (SIGTERM) ends it: it leaves
// its event loops, a modal dialog's too, ends through its destructors and then
// by the signal, so that a shell script around it stops. And ended by a signal
// that runs no destructor (a kill, SIGQUIT): the temporary file of the item
// data is not left behind either. It runs on an X server of the test's own,
// which the test watches and types into.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "resource/module_packet.h"
#include "tests/app/x_client.h"
#include "tests/app/x_server.h"
#include "tests/support/proc_view.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/view_rig.h"
#include "tests/support/wait_for.h"
#include "tests/support/wait_status.h"
#include "writers/tvr_writer.h"

extern char** environ;

namespace tavi::test {
namespace {

namespace fs = std::filesystem;

// Until the program blocks or catches all three, a signal ends it on the spot.
bool TakesTerminationSignals(pid_t pid)
{
    const uint64_t all = SignalBit(SIGHUP) | SignalBit(SIGINT) | SignalBit(SIGTERM);
    return ((SignalMask(pid, "SigBlk:") | SignalMask(pid, "SigCgt:")) & all) == all;
}

// The names created in a folder while it is watched.
class CreatedNames {
public:
    explicit CreatedNames(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            inotify_add_watch(fd_, folder.c_str(), IN_CREATE);
    }
    ~CreatedNames()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    CreatedNames(const CreatedNames&) = delete;
    CreatedNames& operator=(const CreatedNames&) = delete;

    std::vector<std::string> Read() const
    {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[16384];
        ssize_t got = 0;
        while ((got = read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0)
                    names.emplace_back(event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int fd_;
};

std::vector<std::string> TemporaryFilesOf(const std::vector<std::string>& names)
{
    std::vector<std::string> found;
    for (const std::string& name : names)
        if (name.rfind("tempsimulate", 0) == 0)
            found.push_back(name);
    return found;
}

std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

std::string FileText(const fs::path& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// How a test starts the program: on its own, or in a shell script that would
// go on after it (bash, in a process group of its own as a terminal's
// foreground job).
enum class Launch { Alone, InShellScript };

// The English program on a file, with its own temporary folder, settings and
// runtime folder, its output in a file, and the signals that the tests send
// at their defaults and unblocked, as a shell starts it in the foreground
// (whatever the shell that runs the tests ignores). It shows its windows on
// the given X display.
class ProgramRun {
public:
    ProgramRun(const fs::path& home, const fs::path& temporary, const fs::path& file, const std::string& display,
               Launch launch = Launch::Alone)
        : output_(home / "output.txt"), ownGroup_(launch == Launch::InShellScript)
    {
        std::vector<std::string> env = ChildEnvironment(home, temporary, display);
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::vector<std::string> arguments = Arguments(file, launch);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                  (ownGroup_ ? POSIX_SPAWN_SETPGROUP : 0));
        if (posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ProgramRun()
    {
        if (pid_ > 0 && !status_) {
            kill(ownGroup_ ? -pid_ : pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The program's, or the shell's around it.
    pid_t pid() const { return pid_; }

    // Its wait status once it has ended; none while it still runs.
    std::optional<int> WaitForEnd()
    {
        WaitFor([this] {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                status_ = status;
            return status_.has_value();
        });
        return status_;
    }

    std::string Output() const { return FileText(output_); }

private:
    // The shell ends with 7 if it goes on after the program.
    static std::vector<std::string> Arguments(const fs::path& file, Launch launch)
    {
        std::vector<std::string> program = {TAVI_PROGRAM_EN, file.string()};
        if (launch == Launch::Alone)
            return program;
        return {"bash", "-c", R"("$0" "$1"; exit 7)", program[0], program[1]};
    }

    static std::vector<std::string> ChildEnvironment(const fs::path& home, const fs::path& temporary,
                                                     const std::string& display)
    {
        const std::vector<std::string> own = {
            "TMPDIR=" + temporary.string(),
            "HOME=" + home.string(),
            "XDG_CONFIG_HOME=" + (home / "config").string(),
            "XDG_RUNTIME_DIR=" + home.string(),
            "QT_QPA_PLATFORM=xcb",
            "DISPLAY=" + display,
            "XAUTHORITY=" + (home / "Xauthority").string(), // none: the test's server asks for none
        };
        std::vector<std::string> env;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const std::string key = text.substr(0, text.find('=') + 1);
            bool replaced = false;
            for (const std::string& mine : own)
                replaced = replaced || mine.rfind(key, 0) == 0;
            if (!replaced)
                env.push_back(text);
        }
        env.insert(env.end(), own.begin(), own.end());
        return env;
    }

    fs::path output_;
    bool ownGroup_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// A resource file with one page and one item of the given size; 10 MiB of
// items ask the memory-cache question.
fs::path WriteResourceFile(const fs::path& path, size_t itemBytes)
{
    TvrWriter writer;
    writer.header.width = 320;
    writer.header.height = 240;
    writer.AddItem({0x22, 0, 0, 0, std::vector<uint8_t>(itemBytes, 0x5A)});
    TvrPage page;
    page.name = {'p', '0'};
    writer.AddPage(page);
    EXPECT_TRUE(writer.WriteTo(path.string()));
    return path;
}

// Pages 1 and 2 come in with a long transition: row blinds of 80 strips, a
// step every 20 ms, 1.6 s in all; page 0 without one.
fs::path WriteTransitionPages(const fs::path& path)
{
    constexpr uint32_t kLongRowBlinds = 0xA55A0000u | 3u << 8 | 80u;
    TvrWriter writer;
    writer.header.width = 320;
    writer.header.height = 240;
    writer.AddPage(FilledPage(0xF800, 0, 0, 319, 239));
    for (uint16_t color : {0x07E0, 0x001F}) {
        TvrPage page = FilledPage(color, 0, 0, 319, 239);
        page.transition = kLongRowBlinds;
        writer.AddPage(page);
    }
    EXPECT_TRUE(writer.WriteTo(path.string()));
    return path;
}

std::vector<uint8_t> SwitchTo(uint16_t page)
{
    const uint8_t data[] = {uint8_t(page >> 8), uint8_t(page)};
    return EncodeFrame(0xE8, data);
}

// The MCU's end of the line: the pages whose switch the program has reported
// to it so far (command 0xEB: id 0, type 0xFF, the page big-endian).
class PageReports {
public:
    explicit PageReports(int fd) : fd_(fd) {}

    const std::vector<uint16_t>& Read()
    {
        uint8_t buffer[4096];
        pollfd readable{fd_, POLLIN, 0};
        while (poll(&readable, 1, 0) == 1) {
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            if (got <= 0)
                break;
            bytes_.insert(bytes_.end(), buffer, buffer + got);
        }
        size_t at = 0;
        while ((at = FindStart(at)) < bytes_.size()) {
            const FrameLayout frame = ReadFrameLayout(bytes_, at, FrameRules::Line);
            if (frame.status == FrameStatus::Incomplete)
                break;
            if (frame.status != FrameStatus::Complete) {
                at += frame.resyncOffset;
                continue;
            }
            const uint8_t* data = bytes_.data() + at + frame.dataOffset();
            if (bytes_[at + frame.cmdOffset] == 0xEB && frame.dataLength() == 7 && data[2] == 0xFF)
                pages_.push_back(uint16_t(data[3] << 8 | data[4]));
            at += frame.size;
        }
        bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(std::min(at, bytes_.size())));
        return pages_;
    }

    // How many switches to the given page were reported.
    size_t Count(uint16_t page)
    {
        const std::vector<uint16_t>& pages = Read();
        return size_t(std::count(pages.begin(), pages.end(), page));
    }

private:
    size_t FindStart(size_t from) const
    {
        while (from < bytes_.size() && bytes_[from] != kFrameStart)
            ++from;
        return from;
    }

    int fd_;
    std::vector<uint8_t> bytes_;
    std::vector<uint16_t> pages_;
};

// One item of the Config menu, reached by the keyboard: Alt+V opens the menu
// on its first item, Down moves to the next one (past separators).
bool ChooseConfigItem(XClient& screen, XWindowId window, int downs)
{
    if (!screen.Press(window, 'v', kXKeyAltLeft))
        return false;
    for (int i = 0; i < downs; ++i)
        if (!screen.Press(window, kXKeyDown))
            return false;
    return screen.Press(window, kXKeyReturn);
}

constexpr int kSerialConfigItem = 3;
constexpr int kOpenClosePortItem = 4;

// Each test has an X server of its own, which must not listen on the network.
class ProgramEnd : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.path.empty());
        server_ = std::make_unique<XServer>(scratch_.path / "xvfb.log");
        ASSERT_TRUE(server_->Started()) << FileText(scratch_.path / "xvfb.log");
        EXPECT_TRUE(ListeningPorts(server_->pid()).empty());
    }

    // A small resource file, and a temporary folder of its own, for one run.
    void PrepareSmallRun()
    {
        small_ = WriteResourceFile(scratch_.path / "small.tvr", 64);
        temporary_ = scratch_.path / "tmp";
        ASSERT_TRUE(fs::create_directory(temporary_));
    }

    // The one window the program shows, once it shows it.
    static std::optional<XWindowId> OneShownWindow(XClient& screen)
    {
        std::vector<XWindowId> shown;
        if (!WaitFor([&] { return (shown = screen.ShownWindows()).size() == 1; }))
            return std::nullopt;
        return shown[0];
    }

    ScratchFolder scratch_;
    std::unique_ptr<XServer> server_;
    fs::path small_, temporary_;
};

// Every window that the program showed it also closed itself, which it does
// in its destructors alone: the end of a modal dialog's loop leaves the dialog
// shown.
TEST_F(ProgramEnd, ATerminationSignalEndsItThroughItsDestructors)
{
    struct Case {
        const char* name;
        int signal;
        bool largeItemData;  // kept in a temporary file: the question's dialog takes the signal
    };
    const Case cases[] = {
        {"Ctrl+C at the memory-cache question", SIGINT, true},
        {"the session's end at the question", SIGTERM, true},
        {"the terminal closed at the question", SIGHUP, true},
        {"the session's end in the main loop", SIGTERM, false},
    };
    const fs::path large = WriteResourceFile(scratch_.path / "large.tvr", 10u << 20);
    const fs::path small = WriteResourceFile(scratch_.path / "small.tvr", 64);
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path temporary = scratch_.path / ("tmp" + std::to_string(run++));
        ASSERT_TRUE(fs::create_directory(temporary));
        const CreatedNames created(temporary);
        XClient screen(server_->display());
        ASSERT_TRUE(screen.Connected());
        ProgramRun program(scratch_.path, temporary, c.largeItemData ? large : small, server_->display());
        ASSERT_GT(program.pid(), 0);

        EXPECT_TRUE(WaitFor([&] { return TakesTerminationSignals(program.pid()); }));
        ASSERT_TRUE(OneShownWindow(screen)) << program.Output();
        kill(program.pid(), c.signal);
        const std::optional<int> status = program.WaitForEnd();
        ASSERT_TRUE(status) << "still running after the signal\n" << program.Output();
        EXPECT_EQ(DescribeStatus(*status), KilledBy(c.signal)) << program.Output();
        ASSERT_TRUE(WaitFor([&] { return screen.AllShownGone(); }));
        EXPECT_TRUE(screen.GoneUnwithdrawn().empty()) << "a window left to the server: no destructor ran";
        if (c.largeItemData) {
            EXPECT_EQ(TemporaryFilesOf(created.Read()).size(), 1u);
        }
        EXPECT_TRUE(TemporaryFilesOf(NamesIn(temporary)).empty());
    }
}

// Closed by its window, the program exits with status 0 once every
// destructor has run; under the sanitizers a leak would change the status.
TEST_F(ProgramEnd, ClosingItsWindowEndsItWithStatusZero)
{
    PrepareSmallRun();
    XClient screen(server_->display());
    ASSERT_TRUE(screen.Connected());
    ProgramRun program(scratch_.path, temporary_, small_, server_->display());
    ASSERT_GT(program.pid(), 0);

    const std::optional<XWindowId> window = OneShownWindow(screen);
    ASSERT_TRUE(window) << program.Output();
    ASSERT_TRUE(screen.AskToClose(*window));
    const std::optional<int> status = program.WaitForEnd();
    ASSERT_TRUE(status) << "still running after its window was closed\n" << program.Output();
    EXPECT_EQ(DescribeStatus(*status), "exited with 0") << program.Output();
    ASSERT_TRUE(WaitFor([&] { return screen.AllShownGone(); }));
    EXPECT_TRUE(screen.GoneUnwithdrawn().empty());
}

// A flood of page switches with long transitions from the MCU, and the window
// closed while one runs and the others wait: the one that runs ends (it is
// never cut off half drawn), no other starts, and the program exits with 0.
// The MCU hears a report at the end of each transition. The serial port is
// opened through the menu and the serial dialog, as a user does.
TEST_F(ProgramEnd, ClosingItsWindowWhileTransitionsWaitStartsNoMore)
{
    PrepareSmallRun();
    const fs::path pages = WriteTransitionPages(scratch_.path / "pages.tvr");
    PtyPair line;
    ASSERT_TRUE(line.ok());
    XClient screen(server_->display());
    ASSERT_TRUE(screen.Connected());
    ProgramRun program(scratch_.path, temporary_, pages, server_->display());
    ASSERT_GT(program.pid(), 0);
    const std::optional<XWindowId> window = OneShownWindow(screen);
    ASSERT_TRUE(window) << program.Output();

    ASSERT_TRUE(ChooseConfigItem(screen, *window, kSerialConfigItem));
    std::vector<XWindowId> shown;
    ASSERT_TRUE(WaitFor([&] { return (shown = screen.ShownWindows()).size() == 2; })) << "no serial dialog";
    const XWindowId dialog = shown[0] == *window ? shown[1] : shown[0];
    ASSERT_TRUE(screen.Press(dialog, 'a', kXKeyControlLeft));
    ASSERT_TRUE(screen.Type(dialog, line.slavePath()));
    ASSERT_TRUE(screen.Press(dialog, kXKeyReturn));
    ASSERT_TRUE(WaitFor([&] { return screen.ShownWindows().size() == 1; })) << "the serial dialog stayed";
    ASSERT_TRUE(ChooseConfigItem(screen, *window, kOpenClosePortItem));
    // The port is open once a switch is reported (what came before the opening is dropped).
    PageReports reports(line.masterFd());
    ASSERT_TRUE(WaitFor([&] {
        (void)line.Write(SwitchTo(0));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return reports.Count(0) > 0;
    })) << "the port did not open\n" << program.Output();

    // Pages 1 and 2 in turn, each with its transition.
    std::vector<uint8_t> flood;
    for (int i = 0; i < 20; ++i) {
        const std::vector<uint8_t> frame = SwitchTo(uint16_t(1 + i % 2));
        flood.insert(flood.end(), frame.begin(), frame.end());
    }
    ASSERT_TRUE(line.Write(flood));
    const auto transitionsEnded = [&] { return reports.Count(1) + reports.Count(2); };
    ASSERT_TRUE(WaitFor([&] { return transitionsEnded() == 1; })) << "no transition ran";
    // The second one runs now, for 1.6 s; the close comes in the middle of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const size_t endedBeforeTheClose = transitionsEnded();
    ASSERT_TRUE(screen.AskToClose(*window));

    const std::optional<int> status = program.WaitForEnd();
    ASSERT_TRUE(status) << "still running after its window was closed\n" << program.Output();
    EXPECT_EQ(DescribeStatus(*status), "exited with 0") << program.Output();
    EXPECT_LE(transitionsEnded() - endedBeforeTheClose, 1u) << "a transition started after the close";
}

// A terminal's Ctrl+C goes to the whole foreground job; the shell goes on
// after a program that exits, whatever its status, and stops only after one
// that the signal ended.
TEST_F(ProgramEnd, AShellScriptAroundItStopsAtCtrlC)
{
    PrepareSmallRun();
    XClient screen(server_->display());
    ASSERT_TRUE(screen.Connected());
    ProgramRun script(scratch_.path, temporary_, small_, server_->display(), Launch::InShellScript);
    ASSERT_GT(script.pid(), 0);

    std::vector<pid_t> program;
    EXPECT_TRUE(WaitFor([&] {
        program = Children(script.pid());
        return program.size() == 1 && TakesTerminationSignals(program[0]);
    }));
    ASSERT_TRUE(OneShownWindow(screen)) << script.Output();
    kill(-script.pid(), SIGINT);
    const std::optional<int> status = script.WaitForEnd();
    ASSERT_TRUE(status) << "still running after Ctrl+C\n" << script.Output();
    EXPECT_EQ(DescribeStatus(*status), KilledBy(SIGINT)) << script.Output();
}

// A kill or SIGQUIT runs no destructor, so the item data's temporary file
// must not keep a name that only a destructor would remove: its name goes as
// soon as it is made, and the running program reads it through the open file.
TEST_F(ProgramEnd, NoEndLeavesTheItemDataFileBehind)
{
    constexpr size_t kItemBytes = 10u << 20;
    const fs::path large = WriteResourceFile(scratch_.path / "large.tvr", kItemBytes);
    for (int signal : {SIGKILL, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path temporary = scratch_.path / ("tmp" + std::to_string(signal));
        ASSERT_TRUE(fs::create_directory(temporary));
        const CreatedNames created(temporary);
        XClient screen(server_->display());
        ASSERT_TRUE(screen.Connected());
        ProgramRun program(scratch_.path, temporary, large, server_->display());
        ASSERT_GT(program.pid(), 0);

        // Esc at the memory-cache question keeps the item data out of memory.
        const std::optional<XWindowId> question = OneShownWindow(screen);
        ASSERT_TRUE(question) << program.Output();
        ASSERT_TRUE(screen.Press(*question, kXKeyEscape));
        std::vector<OpenFile> held;
        ASSERT_TRUE(WaitFor([&] {
            held = OpenFilesIn(program.pid(), temporary, "tempsimulate");
            return held.size() == 1 && uint64_t(held[0].status.st_size) == kItemBytes;
        })) << program.Output();
        EXPECT_TRUE(held[0].target.ends_with(" (deleted)")) << held[0].target;

        kill(program.pid(), signal);
        const std::optional<int> status = program.WaitForEnd();
        ASSERT_TRUE(status) << "still running after the signal";
        EXPECT_EQ(DescribeStatus(*status), KilledBy(signal));
        EXPECT_EQ(TemporaryFilesOf(created.Read()).size(), 1u);
        EXPECT_TRUE(TemporaryFilesOf(NamesIn(temporary)).empty());
    }
}

} // namespace
} // namespace tavi::test
