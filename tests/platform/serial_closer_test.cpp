/*
 * Tests SerialCloser. It takes a device name and an object whose Finish does the close, runs
 * Finish on another thread, and answers Closing for that device until Finish returns. GatedClosing
 * holds Finish until the test opens its Gate, so the test can inspect the closer while a close is
 * in flight. The Gate is shared, so it outlives both the closer and the closing.
 */
#include "platform/serial_closer.h"

#include "tests/support/scratch_folder.h"
#include "tests/support/wait_for.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

namespace tavi {
namespace {

// A close that waits until the test lets it go, and tells on which thread it ran.
struct Gate {
    // mutex guards every field below, and changed wakes Finish when Open is called.
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int finished = 0;
    std::thread::id ranOn;

    void Open()
    {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    int Finished()
    {
        std::lock_guard lock(mutex);
        return finished;
    }
};

class GatedClosing final : public SerialClosing {
public:
    explicit GatedClosing(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    void Finish() override
    {
        std::unique_lock lock(gate_->mutex);
        gate_->ranOn = std::this_thread::get_id();
        // The wait is bounded at 5 seconds, so a Finish whose gate is never opened still returns
        // and counts as finished.
        gate_->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate_->open; });
        ++gate_->finished;
    }

private:
    std::shared_ptr<Gate> gate_;
};

TEST(SerialCloser, RunsACloseOnAThreadOfItsOwnAndTellsWhileItGoesOn)
{
    auto gate = std::make_shared<Gate>();
    SerialCloser closer;
    closer.Close("/dev/ttyUSB0", std::make_unique<GatedClosing>(gate));
    EXPECT_EQ(gate->Finished(), 0) << "the caller does not wait for the close";
    EXPECT_TRUE(closer.Closing("/dev/ttyUSB0"));
    EXPECT_FALSE(closer.Closing("/dev/ttyUSB1"));

    gate->Open();
    EXPECT_TRUE(test::WaitFor([&] { return !closer.Closing("/dev/ttyUSB0"); }));
    EXPECT_EQ(gate->Finished(), 1);
    EXPECT_NE(gate->ranOn, std::this_thread::get_id());

    // A null closing starts nothing, so the name is not reported as closing.
    closer.Close("/dev/ttyUSB0", nullptr);
    EXPECT_FALSE(closer.Closing("/dev/ttyUSB0")) << "nothing left to close";
}

// A device closing under one name is closing under every name that leads to it.
TEST(SerialCloser, KnowsTheDeviceByTheNamesThatLeadToIt)
{
    test::ScratchFolder folder;
    const std::filesystem::path device = folder.path / "ttyUSB0";
    const std::filesystem::path link = folder.path / "by-id-adapter";
    { std::ofstream(device.string()).put('x'); }
    std::filesystem::create_symlink(device, link);

    const struct {
        const char* name;
        std::filesystem::path closed, asked;
    } cases[] = {
        {"closed by its link", link, device},
        {"closed by its own name", device, device},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto gate = std::make_shared<Gate>();
        SerialCloser closer;
        // Whichever name the close was given, both the link and the device answer as closing.
        closer.Close(c.closed.string(), std::make_unique<GatedClosing>(gate));
        EXPECT_TRUE(closer.Closing(c.asked.string()));
        EXPECT_TRUE(closer.Closing(c.closed.string()));
        gate->Open();
        EXPECT_TRUE(test::WaitFor([&] { return !closer.Closing(c.asked.string()); }));
    }

    // The link gone with its device (an adapter pulled): its name still tells.
    auto gate = std::make_shared<Gate>();
    SerialCloser closer;
    closer.Close(link.string(), std::make_unique<GatedClosing>(gate));
    // Removing the link while its close runs must not lose the name it was closed under.
    std::filesystem::remove(link);
    EXPECT_TRUE(closer.Closing(link.string()));
    gate->Open();
    EXPECT_TRUE(test::WaitFor([&] { return gate->Finished() == 1; }));
}

// The closer's end waits for nothing; the close still finishes, with all it uses.
TEST(SerialCloser, ItsEndLeavesACloseInFlightToFinish)
{
    auto gate = std::make_shared<Gate>();
    {
        // Leaving this block ends the closer while Finish still waits. The gate, held by
        // shared_ptr, lets the close finish afterwards.
        SerialCloser closer;
        closer.Close("/dev/ttyUSB0", std::make_unique<GatedClosing>(gate));
    }
    EXPECT_EQ(gate->Finished(), 0);
    gate->Open();
    EXPECT_TRUE(test::WaitFor([&] { return gate->Finished() == 1; }));
}

} // namespace
} // namespace tavi
