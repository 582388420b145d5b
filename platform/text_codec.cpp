/*
 * Converts text between Windows code pages and UTF-8 or UTF-16 through iconv, looking up each code
 * page number in a fixed table of iconv names. Converter owns one iconv descriptor for its
 * lifetime. It either grows a string until the whole input is converted or writes straight into a
 * caller's buffer. An unknown code page, a descriptor iconv cannot open and input iconv rejects
 * all give nullopt.
 */
#include "platform/text_codec.h"

#include <iconv.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

namespace tavi {
namespace {

struct CodePage {
    uint16_t number;
    const char* iconvName;
};

constexpr std::array kCodePages{
    CodePage{437, "CP437"},   CodePage{850, "CP850"},   CodePage{866, "CP866"},
    CodePage{874, "CP874"},   CodePage{932, "CP932"},   CodePage{936, "GBK"},
    CodePage{949, "CP949"},   CodePage{950, "BIG5"},    CodePage{1250, "CP1250"},
    CodePage{1251, "CP1251"}, CodePage{1252, "CP1252"}, CodePage{1253, "CP1253"},
    CodePage{1254, "CP1254"}, CodePage{1255, "CP1255"}, CodePage{1256, "CP1256"},
    CodePage{1257, "CP1257"}, CodePage{1258, "CP1258"}, CodePage{54936, "GB18030"},
    CodePage{65001, "UTF-8"},
};

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open signals failure with (iconv_t)-1, so the destructor closes only a descriptor that
    // actually opened.
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::string> Run(std::span<const uint8_t> input)
    {
        // The first guess is four output bytes per input byte plus 16, so 100 input bytes reserve
        // 416.
        std::string out(input.size() * 4 + 16, '\0');
        char* in = const_cast<char*>(reinterpret_cast<const char*>(input.data()));
        size_t inLeft = input.size();
        size_t used = 0;
        while (true) {
            char* dst = out.data() + used;
            size_t dstLeft = out.size() - used;
            size_t r = iconv(cd_, &in, &inLeft, &dst, &dstLeft);
            // used is taken from dstLeft before any resize, so bytes already converted survive the
            // growth and the next call resumes at them.
            used = out.size() - dstLeft;
            if (r != size_t(-1))
                break;
            // On E2BIG the buffer doubles and iconv goes on where it stopped, since in and inLeft
            // have advanced. Any other error, such as an invalid or incomplete sequence, drops the
            // whole result.
            if (errno != E2BIG)
                return std::nullopt;
            out.resize(out.size() * 2);
        }
        out.resize(used);
        return out;
    }

    // Into the caller's buffer, with no copy of its own.
    std::optional<size_t> RunInto(std::span<const uint8_t> input, std::span<uint8_t> out)
    {
        char* in = const_cast<char*>(reinterpret_cast<const char*>(input.data()));
        size_t inLeft = input.size();
        char* dst = reinterpret_cast<char*>(out.data());
        size_t dstLeft = out.size();
        // This is a single call, so an output too short for the whole input also fails, with
        // E2BIG, and is reported like bad input.
        if (iconv(cd_, &in, &inLeft, &dst, &dstLeft) == size_t(-1))
            return std::nullopt;
        return out.size() - dstLeft;
    }

private:
    iconv_t cd_;
};

std::optional<std::string> Convert(const char* to, const char* from, std::span<const uint8_t> input)
{
    Converter converter(to, from);
    if (!converter.ok())
        return std::nullopt;
    return converter.Run(input);
}

} // namespace

std::optional<std::string> CodePageName(uint16_t codePage)
{
    for (const auto& entry : kCodePages)
        if (entry.number == codePage)
            return std::string(entry.iconvName);
    return std::nullopt;
}

std::optional<std::string> ConvertToUtf8(uint16_t codePage, std::span<const uint8_t> bytes)
{
    auto name = CodePageName(codePage);
    if (!name)
        return std::nullopt;
    return Convert("UTF-8", name->c_str(), bytes);
}

std::optional<std::u16string> ConvertToUtf16(uint16_t codePage, std::span<const uint8_t> bytes)
{
    auto name = CodePageName(codePage);
    if (!name)
        return std::nullopt;
    auto raw = Convert("UTF-16LE", name->c_str(), bytes);
    if (!raw)
        return std::nullopt;
    // The converter writes little-endian UTF-16, so each unit is assembled from two bytes, low
    // byte first.
    std::u16string text(raw->size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(uint8_t((*raw)[2 * i]) | uint8_t((*raw)[2 * i + 1]) << 8);
    return text;
}

std::optional<size_t> Utf16ToGbkInto(std::span<const char16_t> text, std::span<uint8_t> out)
{
    // The char16_t units are handed to iconv as raw bytes in host order, so the source name
    // follows the platform's endianness.
    constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
    // One converter serves every non-ASCII unit. It is opened even for ASCII-only text, but its
    // failure matters only when a unit needs it.
    Converter converter("GBK", kUtf16);
    size_t used = 0;
    for (const char16_t& unit : text) {
        // This is checked before each unit, so a full buffer with text left is nullopt and the
        // ASCII write never goes past out.
        if (used == out.size())
            return std::nullopt;
        // ASCII is copied without iconv, so u'A' (0x41) becomes the single byte 0x41.
        if (unit < 0x80) {
            out[used++] = uint8_t(unit);
            continue;
        }
        if (!converter.ok())
            return std::nullopt;
        // Each unit is converted alone into the rest of out, so the text is never gathered into a
        // buffer of this program's own.
        std::optional<size_t> n =
            converter.RunInto({reinterpret_cast<const uint8_t*>(&unit), sizeof unit}, out.subspan(used));
        if (!n)
            return std::nullopt;
        used += *n;
    }
    return used;
}

std::optional<std::vector<uint8_t>> ConvertFromUtf8(uint16_t codePage, std::string_view text)
{
    auto name = CodePageName(codePage);
    if (!name)
        return std::nullopt;
    auto raw = Convert(name->c_str(), "UTF-8",
                       {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    if (!raw)
        return std::nullopt;
    // The converted string's bytes are copied into a byte vector.
    return std::vector<uint8_t>(raw->begin(), raw->end());
}

} // namespace tavi
