// The program itself, ended by a signal the way a terminal (Ctrl+C: SIGINT;
// closing it: SIGHUP) or the end of a session (SIGTERM) ends it: it leaves
// its event loops, a modal dialog's too, ends through its destructors and then
// by the signal, so that a shell script around it stops. And ended by a signal
// that runs no destructor (a kill, SIGQUIT): the temporary file of the item
// data is not left behind either. It runs on an X server of the test's own,
// which the test watches and types into.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/x_client.h"
#include "tests/app/x_server.h"
#include "tests/support/proc_view.h"
#include "tests/support/scratch_folder.h"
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
// runtime folder, its output in a file, and the termination signals at their
// defaults and unblocked, as a shell starts it in the foreground. It shows its
// windows on the given X display.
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
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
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
