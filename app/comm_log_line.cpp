#include "app/comm_log_line.h"

#include <vector>

#include "app/comm_log_comments.h"
#include "resource/module_packet.h"
#include "simulator/online/online_protocol.h"

namespace tavi {
namespace {

constexpr size_t kUDiskPasswordLength = std::tuple_size_v<UDiskPassword>;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kMasked = "0x** ";

std::string_view Prefix(LogDirection direction)
{
    switch (direction) {
    case LogDirection::FromModule: return "<-Tavi:";
    case LogDirection::FromMcu: return "MCU->:";
    case LogDirection::ToModule: return "SMCU->:";
    }
    return {};
}

void AppendHex(std::string& line, uint8_t byte)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    const char text[] = {'0', 'x', kDigits[byte >> 4], kDigits[byte & 0x0F], ' '};
    line.append(text, sizeof text);
}

// Which bytes of the frame the log never shows: the password bytes that the
// packet carries, and the sum, which would give away their total.
std::vector<bool> SecretBytes(uint8_t cmd, size_t frameSize, size_t dataSize)
{
    std::vector<bool> secret(frameSize, false);
    if ((cmd != kCmdUDiskLock && cmd != kCmdUDiskUnlock) || frameSize < dataSize + 2)
        return secret;
    size_t dataStart = frameSize - 2 - dataSize;
    for (size_t k = kUDiskPasswordOffset; k < kUDiskPasswordOffset + kUDiskPasswordLength && k < dataSize; ++k)
        secret[dataStart + k] = true;
    secret[frameSize - 2] = true;
    return secret;
}

void AppendFrame(std::string& line, uint8_t cmd, std::span<const uint8_t> data)
{
    std::vector<uint8_t> frame = EncodeFrame(cmd, data);
    if (frame.empty()) // longer than any frame: the data alone
        frame.assign(data.begin(), data.end());
    std::vector<bool> secret = SecretBytes(cmd, frame.size(), data.size());
    for (size_t k = 0; k < frame.size(); ++k) {
        if (secret[k])
            line += kMasked;
        else
            AppendHex(line, frame[k]);
    }
}

// A stray run can hold a U-disk packet the scanner did not take (a wrong sum
// or end byte): 0x55, a one-byte length, 0xF8 or 0xF9, then 'U' 'O'. Its
// password bytes and the byte after them (the sum) are hidden as in a frame.
std::vector<bool> SecretRawBytes(std::span<const uint8_t> bytes)
{
    std::vector<bool> secret(bytes.size(), false);
    constexpr size_t kCmdAt = 2;
    for (size_t start = 0; start + kCmdAt + 2 < bytes.size(); ++start) {
        const uint8_t cmd = bytes[start + kCmdAt];
        if (bytes[start] != kFrameStart || (cmd != kCmdUDiskLock && cmd != kCmdUDiskUnlock) ||
            bytes[start + kCmdAt + 1] != 'U' || bytes[start + kCmdAt + 2] != 'O')
            continue;
        const size_t first = start + kCmdAt + 1 + kUDiskPasswordOffset;
        for (size_t k = first; k <= first + kUDiskPasswordLength && k < bytes.size(); ++k)
            secret[k] = true;
    }
    return secret;
}

std::string Finish(std::string line, const std::string& comment)
{
    line += '\t';
    line += comment;
    line += kLineEnd;
    return line;
}

} // namespace

std::string FormatPacketLine(Edition edition, LogDirection direction, uint8_t cmd, std::span<const uint8_t> data)
{
    std::string line(Prefix(direction));
    line.reserve(line.size() + (data.size() + 7) * 5 + 64);
    AppendFrame(line, cmd, data);
    if (direction == LogDirection::FromModule)
        return Finish(std::move(line), SentPacketComment(edition, cmd, data));
    return Finish(std::move(line), ReceivedPacketComment(edition, cmd, data));
}

std::string FormatRawLine(Edition edition, LogDirection direction, std::span<const uint8_t> bytes)
{
    std::string line(Prefix(direction));
    line.reserve(line.size() + bytes.size() * 5 + 32);
    std::vector<bool> secret = SecretRawBytes(bytes);
    for (size_t k = 0; k < bytes.size(); ++k) {
        if (secret[k])
            line += kMasked;
        else
            AppendHex(line, bytes[k]);
    }
    return Finish(std::move(line), UnrecognizedComment(edition));
}

std::string FormatNoteLine(std::string_view text)
{
    std::string line(text);
    line += kLineEnd;
    return line;
}

} // namespace tavi
