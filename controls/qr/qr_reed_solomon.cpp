#include "controls/qr/qr_reed_solomon.h"

#include "controls/qr/qr_tables.h"

#include <algorithm>
#include <array>

namespace tavi {
namespace {

struct GaloisField {
    std::array<uint8_t, 512> exp{}; // alpha^i, doubled so a sum of two logs needs no modulo
    std::array<uint8_t, 256> log{}; // log[0] is unused
};

constexpr GaloisField MakeField()
{
    GaloisField f;
    unsigned x = 1;
    for (int i = 0; i < 255; ++i) {
        f.exp[i] = uint8_t(x);
        f.log[x] = uint8_t(i);
        x <<= 1;
        if (x & 0x100)
            x ^= 0x11D;
    }
    for (int i = 255; i < 512; ++i)
        f.exp[i] = f.exp[i - 255];
    return f;
}

constexpr GaloisField kField = MakeField();

constexpr uint8_t Multiply(uint8_t a, uint8_t b)
{
    return a == 0 || b == 0 ? 0 : kField.exp[kField.log[a] + kField.log[b]];
}

// Generator polynomial of a degree, highest power first; poly[0] is the leading 1.
using Polynomial = std::array<uint8_t, kQRMaxEcPerBlock + 1>;

constexpr Polynomial MakeGenerator(int degree)
{
    Polynomial poly{};
    poly[0] = 1;
    for (int root = 0; root < degree; ++root)
        for (int j = root + 1; j >= 1; --j)
            poly[j] = uint8_t(poly[j] ^ Multiply(poly[j - 1], kField.exp[root]));
    return poly;
}

constexpr bool NoZeroCoefficient()
{
    for (int degree = 1; degree <= kQRMaxEcPerBlock; ++degree) {
        const Polynomial poly = MakeGenerator(degree);
        for (int j = 0; j <= degree; ++j)
            if (poly[j] == 0)
                return false;
    }
    return true;
}

// The log form below cannot hold a zero coefficient.
static_assert(NoZeroCoefficient());

// Coefficients of each generator below its leading 1, as logs, [degree][j].
using GeneratorLogs = std::array<uint8_t, kQRMaxEcPerBlock>;

constexpr std::array<GeneratorLogs, kQRMaxEcPerBlock + 1> MakeGeneratorLogs()
{
    std::array<GeneratorLogs, kQRMaxEcPerBlock + 1> all{};
    for (int degree = 1; degree <= kQRMaxEcPerBlock; ++degree) {
        const Polynomial poly = MakeGenerator(degree);
        for (int j = 0; j < degree; ++j)
            all[degree][j] = kField.log[poly[j + 1]];
    }
    return all;
}

constexpr auto kGeneratorLogs = MakeGeneratorLogs();

} // namespace

void QRReedSolomon(std::span<const uint8_t> block, std::span<uint8_t> ec)
{
    const size_t n = std::min(ec.size(), size_t(kQRMaxEcPerBlock));
    if (n == 0)
        return;
    const GeneratorLogs& generator = kGeneratorLogs[n];
    std::array<uint8_t, kQRMaxEcPerBlock> remainder{};
    for (uint8_t byte : block) {
        const uint8_t factor = uint8_t(byte ^ remainder[0]);
        std::copy(remainder.begin() + 1, remainder.begin() + n, remainder.begin());
        remainder[n - 1] = 0;
        if (factor == 0)
            continue;
        const int factorLog = kField.log[factor];
        for (size_t j = 0; j < n; ++j)
            remainder[j] ^= kField.exp[factorLog + generator[j]];
    }
    std::copy(remainder.begin(), remainder.begin() + n, ec.begin());
}

} // namespace tavi
