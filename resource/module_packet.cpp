#include "resource/module_packet.h"

namespace tavi {

uint8_t FrameSum(uint8_t cmd, std::span<const uint8_t> data)
{
    uint8_t sum = cmd;
    for (uint8_t b : data)
        sum = uint8_t(sum + b);
    return sum;
}

std::vector<uint8_t> EncodeFrame(uint8_t cmd, std::span<const uint8_t> data)
{
    if (data.size() > kMaxFrameData)
        return {};
    size_t len = data.size() + 1;
    std::vector<uint8_t> frame;
    frame.reserve(data.size() + 6);
    frame.push_back(kFrameStart);
    if (data.size() <= kShortFrameMaxData) {
        frame.push_back(uint8_t(len));
    } else {
        frame.push_back(uint8_t(0x80 | len >> 8));
        frame.push_back(uint8_t(len));
    }
    frame.push_back(cmd);
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(FrameSum(cmd, data));
    frame.push_back(kFrameEnd);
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
        if (f.status == FrameStatus::Incomplete && truncated_ == Truncated::EndWalk)
            break;
        size_t start = pos_;
        bool taken = f.status == FrameStatus::Complete &&
                     (!onlyCommand_ || bytes_[start + f.cmdOffset] == *onlyCommand_);
        if (!taken) {
            pos_ += resync_ == Resync::AfterLength ? f.resyncOffset : 1;
            continue;
        }
        pos_ = start + f.size;
        return WalkedFrame{start, pos_, bytes_[start + f.cmdOffset],
                           bytes_.subspan(start + f.dataOffset(), f.dataLength()), f.sumOk};
    }
    pos_ = bytes_.size();
    return std::nullopt;
}

} // namespace tavi
