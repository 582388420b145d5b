#pragma once
// zlib stream (RFC 1950) and DEFLATE (RFC 1951) decoder. The output span is
// also the history window: matches copy from bytes already written to it, and
// nothing is written past its end. The compressed input may come in several
// segments (the data of consecutive PNG IDAT chunks), read as one stream.

#include <cstdint>
#include <span>
#include <string_view>

namespace tavi {

enum class InflateStatus : uint8_t {
    Ok,
    BadHeader,         // compression method not 8 or window size field above 7
    PresetDictionary,  // FDICT set: no dictionary can be supplied
    BadBlockType,      // BTYPE 3
    BadStoredLength,   // NLEN is not the ones' complement of LEN
    BadCodeLengths,    // over-subscribed code, repeat with nothing before it, run too long
    BadSymbol,         // no code matches, literal/length above 285, distance code above 29
    DistanceTooFar,    // a match reaches before the start of the output
    OutputFull,        // the stream holds more than the output can take
    Truncated,         // the input ends before the final block does
};

struct InflateResult {
    InflateStatus status = InflateStatus::Ok;
    uint64_t written = 0; // bytes of output produced (also on failure)
};

// Hands out the compressed input piece by piece; an empty span ends it.
class InflateSource {
public:
    virtual std::span<const uint8_t> NextSegment() = 0;

protected:
    ~InflateSource() = default;
};

// Decodes a whole zlib stream into `out`. The Adler-32 trailer is skipped, not
// checked, and may be missing. Of the output past `written`, up to 40 bytes
// right after it are cleared (the wide match copy uses them as scratch) and
// the rest is left as it was.
// The status in words, for the log.
std::string_view InflateStatusText(InflateStatus status);

InflateResult ZlibInflate(InflateSource& source, std::span<uint8_t> out);
InflateResult ZlibInflate(std::span<const uint8_t> stream, std::span<uint8_t> out);

} // namespace tavi
