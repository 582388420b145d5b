/*
 * Encodes module frames and walks frame sequences in page data. The encoder writes the start byte,
 * a length counting CMD plus DATA, the command, the data, the checksum and the end byte. At each
 * 0x55 the walker asks the shared layout reader for the frame and then takes it, skips it or
 * stops, as its settings say.
 */
#include "resource/module_packet.h"

#include <algorithm>

namespace tavi {

uint8_t FrameSum(uint8_t cmd, std::span<const uint8_t> data)
{
    uint8_t sum = cmd;
    for (uint8_t b : data)
        sum = uint8_t(sum + b);
    return sum;
}

size_t EncodedFrameSize(size_t dataSize)
{
    // The short form has five bytes of framing and the long form one more length byte, so 123 data
    // bytes make 128 and 124 make 130.
    return dataSize + (dataSize <= kShortFrameMaxData ? 5 : 6);
}

size_t EncodeFrameInto(uint8_t cmd, std::span<const uint8_t> data, std::span<uint8_t> out)
{
    size_t size = EncodedFrameSize(data.size());
    if (data.size() > kMaxFrameData || size > out.size())
        return 0;
    size_t len = data.size() + 1;
    size_t at = 0;
    out[at++] = kFrameStart;
    if (data.size() > kShortFrameMaxData)
        out[at++] = uint8_t(0x80 | len >> 8);
    out[at++] = uint8_t(len);
    out[at++] = cmd;
    std::copy(data.begin(), data.end(), out.begin() + ptrdiff_t(at));
    at += data.size();
    out[at++] = FrameSum(cmd, data);
    out[at++] = kFrameEnd;
    return at;
}

std::vector<uint8_t> EncodeFrame(uint8_t cmd, std::span<const uint8_t> data)
{
    if (data.size() > kMaxFrameData)
        return {};
    std::vector<uint8_t> frame(EncodedFrameSize(data.size()));
    EncodeFrameInto(cmd, data, frame);
    return frame;
}

std::optional<WalkedFrame> FrameWalker::Next()
{
    while (pos_ < bytes_.size()) {
        if (bytes_[pos_] != kFrameStart) {
            ++pos_;
            continue;
        }
        FrameLayout f = ReadFrameLayout(bytes_, pos_, FrameRules::PageData);
        // With EndWalk, a frame cut off by the end of the bytes stops the walk. Otherwise it is
        // treated as not taken.
        if (f.status == FrameStatus::Incomplete && truncated_ == Truncated::EndWalk)
            break;
        size_t start = pos_;
        bool taken = f.status == FrameStatus::Complete &&
                     (!onlyCommand_ || bytes_[start + f.cmdOffset] == *onlyCommand_);
        if (!taken) {
            // AfterLength skips both bytes of a bad long length, so the walk never resumes at its
            // second byte.
            pos_ += resync_ == Resync::AfterLength ? f.resyncOffset : 1;
            continue;
        }
        pos_ = start + f.size;
        return WalkedFrame{start, pos_, bytes_[start + f.cmdOffset],
                           bytes_.subspan(start + f.dataOffset(), f.dataLength()), f.sumOk};
    }
    // Parking pos_ at the end makes every later call return nullopt at once.
    pos_ = bytes_.size();
    return std::nullopt;
}

} // namespace tavi
