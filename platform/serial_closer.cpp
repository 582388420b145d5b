#include "platform/serial_closer.h"

#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tavi {
namespace {

// The path as given and the one its links lead to, once each.
std::vector<std::string> NamesOf(const std::string& path)
{
    std::error_code error;
    std::string real = std::filesystem::weakly_canonical(path, error).string();
    if (error || real.empty() || real == path)
        return {path};
    return {path, std::move(real)};
}

} // namespace

SerialCloser::SerialCloser() : inFlight_(std::make_shared<InFlight>()) {}

// The job is shared with the thread, so that it is still there to run here
// when no thread starts.
void SerialCloser::Close(const std::string& path, std::unique_ptr<SerialClosing> closing)
{
    if (!closing)
        return;
    auto job = std::make_shared<Job>(Job{inFlight_, NamesOf(path), std::move(closing)});
    {
        std::lock_guard lock(inFlight_->mutex);
        for (const std::string& name : job->names)
            ++inFlight_->names[name];
    }
    try {
        std::thread([job] { job->Run(); }).detach();
    } catch (const std::system_error&) {
        job->Run();
    }
}

void SerialCloser::Job::Run()
{
    closing->Finish();
    closing.reset();
    std::lock_guard lock(inFlight->mutex);
    for (const std::string& name : names) {
        auto at = inFlight->names.find(name);
        if (at != inFlight->names.end() && --at->second == 0)
            inFlight->names.erase(at);
    }
}

bool SerialCloser::Closing(const std::string& path) const
{
    const std::vector<std::string> names = NamesOf(path);
    std::lock_guard lock(inFlight_->mutex);
    for (const std::string& name : names) {
        if (inFlight_->names.count(name) != 0)
            return true;
    }
    return false;
}

} // namespace tavi
