/*
 * Plays a module at the master end of a pseudo-terminal on its own thread. Run polls and reads,
 * and Take splits the bytes into frames under mutex_, records each one in frames and lets OnFrame
 * answer identify, erase and data-packet commands as the options ask. After an erase is
 * acknowledged in raw-stream mode, the next erase-length bytes go to raw instead of being parsed.
 * Each read ends with a notify on changed_, and WaitFor checks its predicate on that for up to
 * five seconds. The destructor sets stop_ and joins the thread.
 */
#include "tests/simulator/module_peer.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "resource/module_packet.h"

namespace tavi::test {
namespace {

// Writes the value low byte first; 0x0102 in 4 bytes becomes 02 01 00 00.
void PutLe(std::vector<uint8_t>& out, size_t at, uint32_t value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        out[at + k] = uint8_t(value >> (8 * k));
}

// Bytes 4-7 of the erase data form the length. With bigEndian, byte 4 is the most significant;
// otherwise byte 7 is. Bytes 00 00 01 00 give 256 or 65536.
uint32_t EraseLength(const std::vector<uint8_t>& data, bool bigEndian)
{
    uint32_t n = 0;
    for (int k = 0; k < 4 && 4 + k < int(data.size()); ++k) {
        int at = bigEndian ? 4 + k : 7 - k;
        n = n << 8 | data[at];
    }
    return n;
}

} // namespace

std::vector<uint8_t> HandshakeAnswerBytes(uint32_t moduleType, uint16_t width, uint16_t height, uint32_t capacity,
                                          size_t size)
{
    // The buffer is built at 36 bytes or more so every fixed offset fits, then cut or padded to
    // size, so a test can send a short answer.
    std::vector<uint8_t> out(std::max<size_t>(size, 36), 0);
    PutLe(out, 0, 0x0102, 4);
    PutLe(out, 8, moduleType, 4);
    PutLe(out, 16, width, 2);
    PutLe(out, 18, height, 2);
    PutLe(out, 20, capacity, 4);
    PutLe(out, 28, 0x8000, 4);
    out.resize(size);
    return out;
}

ModulePeer::ModulePeer(PtyPair& pty, Options options) : pty_(pty), options_(std::move(options))
{
    thread_ = std::thread([this] { Run(); });
}

ModulePeer::~ModulePeer()
{
    stop_.store(true);
    thread_.join();
}

void ModulePeer::Send(uint8_t cmd, const std::vector<uint8_t>& data)
{
    pty_.Write(EncodeFrame(cmd, data));
}

bool ModulePeer::WaitFor(const std::function<bool(const ModulePeer&)>& done)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return done(*this); });
}

size_t ModulePeer::Count(uint8_t cmd) const
{
    return size_t(std::count_if(frames.begin(), frames.end(), [cmd](const PeerFrame& f) { return f.cmd == cmd; }));
}

void ModulePeer::Run()
{
    uint8_t buffer[4096];
    while (!stop_.load()) {
        pollfd fd{pty_.masterFd(), POLLIN, 0};
        // The 20 ms poll timeout lets the loop see stop_ soon after it is set, so the destructor's
        // join returns.
        if (poll(&fd, 1, 20) <= 0)
            continue;
        ssize_t n = ::read(pty_.masterFd(), buffer, sizeof buffer);
        if (n > 0)
            Take(buffer, size_t(n));
    }
}

void ModulePeer::Take(const uint8_t* bytes, size_t n)
{
    std::lock_guard lock(mutex_);
    size_t k = 0;
    // Bytes still owed to a raw stream are taken first, before any frame parsing.
    if (rawLeft_ > 0) {
        size_t take = std::min<size_t>(rawLeft_, n);
        raw.insert(raw.end(), bytes, bytes + take);
        rawLeft_ -= uint32_t(take);
        k = take;
    }
    pending_.insert(pending_.end(), bytes + k, bytes + n);
    // Parsing stops as soon as a frame sets rawLeft_; whatever followed that frame in pending_ is
    // moved to raw below.
    while (rawLeft_ == 0 && TakeFrame()) {
    }
    if (rawLeft_ > 0 && !pending_.empty()) {
        size_t take = std::min<size_t>(rawLeft_, pending_.size());
        raw.insert(raw.end(), pending_.begin(), pending_.begin() + take);
        pending_.erase(pending_.begin(), pending_.begin() + take);
        rawLeft_ -= uint32_t(take);
    }
    changed_.notify_all();
}

// The PC writes the short form only.
bool ModulePeer::TakeFrame()
{
    auto start = std::find(pending_.begin(), pending_.end(), kFrameStart);
    pending_.erase(pending_.begin(), start);
    // A frame takes its length byte plus four bytes: start, length, command, length - 1 data
    // bytes, and two trailing bytes that are not kept. A length of 3 takes 7 bytes.
    if (pending_.size() < 2 || pending_.size() < size_t(pending_[1]) + 4)
        return false;
    size_t len = pending_[1];
    PeerFrame frame{pending_[2], std::vector<uint8_t>(pending_.begin() + 3, pending_.begin() + 2 + len)};
    pending_.erase(pending_.begin(), pending_.begin() + 4 + len);
    frames.push_back(frame);
    OnFrame(frame);
    return true;
}

void ModulePeer::OnFrame(const PeerFrame& frame)
{
    if (frame.cmd == kCmdIdentify && options_.answerIdentify) {
        Send(kCmdIdentify, options_.identifyAnswer);
    } else if (frame.cmd == kCmdErase && options_.ackErase) {
        // rawLeft_ is set before the ack is sent, so the data that follows the ack is collected
        // raw.
        if (options_.rawStream)
            rawLeft_ = EraseLength(frame.data, options_.bigEndianLength);
        Send(kCmdErase, {0x00});
    } else if (frame.cmd == kCmdDataPacket && options_.ackPackets) {
        Send(kCmdDataPacket, {0x00});
    }
}

} // namespace tavi::test
