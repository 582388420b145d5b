#pragma once
// Runs the last closes of serial devices on threads of their own, so that no
// close keeps its caller while a driver sends out what it holds, and tells
// which devices are still closing: an opening of such a device waits for its
// close, another device opens at once.
//
// It waits for no close, not even at its own end: a close in flight is left
// to finish, or to end with the process. Each thread owns what it uses (the
// closing, and the record of the devices in flight, which the closer shares).

#include "platform/serial_device.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tavi {

class SerialCloser {
public:
    SerialCloser();
    SerialCloser(const SerialCloser&) = delete;
    SerialCloser& operator=(const SerialCloser&) = delete;

    // Finishes the close of the device at path on a thread of its own; on
    // the caller's, should no thread start. Nothing to do without a closing.
    void Close(const std::string& path, std::unique_ptr<SerialClosing> closing);
    // Whether a close of the device at path is still in flight: by the path
    // itself or the device it leads to.
    bool Closing(const std::string& path) const;

private:
    struct InFlight {
        std::mutex mutex;
        std::map<std::string, int> names; // a closing device's path and real path, each counted
    };
    struct Job {
        std::shared_ptr<InFlight> inFlight;
        std::vector<std::string> names;
        std::unique_ptr<SerialClosing> closing;
        void Run();
    };

    std::shared_ptr<InFlight> inFlight_;
};

} // namespace tavi
