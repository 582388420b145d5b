#include "controls/qr/qr_matrix.h"

#include <algorithm>
#include <cstdlib>

namespace tavi {
namespace {

class Matrix {
public:
    explicit Matrix(QRWorkState& state) : s_(state), size_(state.size) {}

    int Size() const { return size_; }
    uint8_t& At(int row, int column) { return s_.matrix[size_t(row) * size_t(size_) + size_t(column)]; }
    bool IsFunction(int row, int column) { return (At(row, column) & kQRFunction) != 0; }

    void SetFunction(int row, int column, bool dark)
    {
        At(row, column) = uint8_t(kQRFunction | (dark ? kQRDarkFunction : 0));
    }

private:
    QRWorkState& s_;
    int size_;
};

// Finder pattern centred at (row, column) with its light separator ring.
void PlaceFinderPattern(Matrix& m, int row, int column)
{
    for (int dr = -4; dr <= 4; ++dr) {
        for (int dc = -4; dc <= 4; ++dc) {
            const int r = row + dr, c = column + dc;
            if (r < 0 || r >= m.Size() || c < 0 || c >= m.Size())
                continue;
            const int ring = std::max(std::abs(dr), std::abs(dc));
            m.SetFunction(r, c, ring != 2 && ring != 4);
        }
    }
}

void PlaceFinderPatterns(Matrix& m)
{
    PlaceFinderPattern(m, 3, 3);
    PlaceFinderPattern(m, 3, m.Size() - 4);
    PlaceFinderPattern(m, m.Size() - 4, 3);
}

void PlaceAlignmentPattern(Matrix& m, int row, int column)
{
    for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc)
            m.SetFunction(row + dr, column + dc, std::max(std::abs(dr), std::abs(dc)) != 1);
}

// Every pair of the version's centres, except the three on the finder patterns.
void PlaceAlignmentPatterns(Matrix& m, int version)
{
    const uint8_t* centres = kQRAlignmentCentres[version];
    const int count = int(std::find(centres, centres + 7, 0) - centres);
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            const bool onFinder = (i == 0 && j == 0) || (i == 0 && j == count - 1) || (i == count - 1 && j == 0);
            if (!onFinder)
                PlaceAlignmentPattern(m, centres[i], centres[j]);
        }
    }
}

void PlaceTimingPatterns(Matrix& m)
{
    for (int i = 8; i < m.Size() - 8; ++i) {
        m.SetFunction(6, i, i % 2 == 0);
        m.SetFunction(i, 6, i % 2 == 0);
    }
}

// Both copies of the format information, bit 0 first; also the dark module.
void PlaceFormatInfo(Matrix& m, uint32_t bits)
{
    const int size = m.Size();
    auto bit = [bits](int i) { return ((bits >> i) & 1u) != 0; };
    for (int i = 0; i <= 5; ++i)
        m.SetFunction(i, 8, bit(i));
    m.SetFunction(7, 8, bit(6));
    m.SetFunction(8, 8, bit(7));
    m.SetFunction(8, 7, bit(8));
    for (int i = 9; i < 15; ++i)
        m.SetFunction(8, 14 - i, bit(i));
    for (int i = 0; i < 8; ++i)
        m.SetFunction(8, size - 1 - i, bit(i));
    for (int i = 8; i < 15; ++i)
        m.SetFunction(size - 15 + i, 8, bit(i));
    m.SetFunction(size - 8, 8, true);
}

// The 6 x 3 blocks beside the upper-right and the lower-left finder.
void PlaceVersionInfo(Matrix& m, int version)
{
    if (version < 7)
        return;
    const uint32_t bits = QRVersionBits(version);
    for (int i = 0; i < 18; ++i) {
        const bool dark = ((bits >> i) & 1u) != 0;
        const int near = i / 3, far = m.Size() - 11 + i % 3;
        m.SetFunction(near, far, dark);
        m.SetFunction(far, near, dark);
    }
}

// Codeword bits in the two-column zigzag from the lower-right corner, up and
// down in turn, stepping over the vertical timing column.
void PlaceCodewords(Matrix& m, const QRWorkState& s)
{
    const int64_t bitTotal = int64_t(kQRTotalCodewords[s.version]) * 8;
    int64_t next = 0;
    for (int right = m.Size() - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5;
        const bool upward = ((right + 1) & 2) == 0;
        for (int step = 0; step < m.Size(); ++step) {
            const int row = upward ? m.Size() - 1 - step : step;
            for (int column = right; column >= right - 1; --column) {
                if (m.IsFunction(row, column) || next >= bitTotal)
                    continue;
                const bool one = (s.codewords[next >> 3] >> (7 - (next & 7)) & 1) != 0;
                m.At(row, column) = one ? kQRDataBit : 0;
                ++next;
            }
        }
    }
}

// Mask pattern 000 over every module outside the function patterns, the
// remainder modules included.
void ApplyMask(Matrix& m)
{
    for (int row = 0; row < m.Size(); ++row) {
        for (int column = 0; column < m.Size(); ++column) {
            uint8_t& module = m.At(row, column);
            if (module & kQRFunction)
                continue;
            const bool data = (module & kQRDataBit) != 0;
            const bool masked = data != ((row + column) % 2 == 0);
            module = uint8_t((module & kQRDataBit) | (masked ? kQRMaskedBit : 0));
        }
    }
}

} // namespace

uint32_t QRFormatBits(int level, int mask)
{
    const uint32_t data = uint32_t(kQRFormatLevelBits[level]) << 3 | uint32_t(mask);
    uint32_t remainder = data;
    for (int i = 0; i < 10; ++i)
        remainder = remainder << 1 ^ (remainder >> 9) * 0x537;
    return (data << 10 | remainder) ^ 0x5412;
}

uint32_t QRVersionBits(int version)
{
    uint32_t remainder = uint32_t(version);
    for (int i = 0; i < 12; ++i)
        remainder = remainder << 1 ^ (remainder >> 11) * 0x1F25;
    return uint32_t(version) << 12 | remainder;
}

void QRBuildMatrix(QRWorkState& state)
{
    std::fill_n(state.matrix.begin(), size_t(state.size) * size_t(state.size), uint8_t(0));
    Matrix m(state);
    PlaceFinderPatterns(m);
    PlaceFormatInfo(m, 0); // reserves both format areas until the codewords are in
    PlaceVersionInfo(m, state.version);
    PlaceAlignmentPatterns(m, state.version);
    PlaceTimingPatterns(m);
    PlaceCodewords(m, state);
    ApplyMask(m);
    PlaceFormatInfo(m, QRFormatBits(state.level, state.mask));
}

} // namespace tavi
