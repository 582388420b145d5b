#include "controls/qr/qr_encoder.h"

#include "controls/qr/qr_bit_stream.h"
#include "controls/qr/qr_matrix.h"
#include "controls/qr/qr_reed_solomon.h"

#include <algorithm>

namespace tavi {
namespace {

// Bytes before the first NUL; a text that runs past the longest any symbol
// holds counts as too long without being scanned further.
size_t TextLength(std::span<const uint8_t> text)
{
    const auto window = text.first(std::min(text.size(), size_t(kQRMaxTextLength) + 1));
    return size_t(std::find(window.begin(), window.end(), uint8_t(0)) - window.begin());
}

// Terminator, zero bits to a byte boundary, then 0xEC and 0x11 in turn.
void PadStream(QRWorkState& s)
{
    const int64_t capacityBits = int64_t(QRDataCodewords(s.version, s.level)) * 8;
    QRPutBits(s, 0, int(std::min<int64_t>(4, capacityBits - s.bitCount)));
    QRPutBits(s, 0, int((8 - s.bitCount % 8) % 8));
    for (uint32_t pad = 0xEC; s.bitCount < capacityBits; pad ^= 0xEC ^ 0x11)
        QRPutBits(s, pad, 8);
}

// Splits the data codewords into blocks, computes each block's error
// correction and interleaves both: codeword j of every block in block
// order, the long blocks' last data codeword after the others, then the
// error-correction codewords likewise.
void InterleaveBlocks(QRWorkState& s)
{
    const QRBlockLayout layout = QRBlocksOf(s.version, s.level);
    const int dataCount = QRDataCodewords(s.version, s.level);
    std::array<uint8_t, kQRMaxEcPerBlock> ec{};
    int start = 0;
    for (int b = 0; b < layout.blocks; ++b) {
        const int length = layout.shortData + (b < layout.shortBlocks ? 0 : 1);
        const auto block = std::span<const uint8_t>(s.data).subspan(size_t(start), size_t(length));
        for (int j = 0; j < layout.shortData; ++j)
            s.codewords[size_t(j * layout.blocks + b)] = block[size_t(j)];
        if (length > layout.shortData)
            s.codewords[size_t(layout.shortData * layout.blocks + b - layout.shortBlocks)] = block.back();
        QRReedSolomon(block, std::span(ec).first(size_t(layout.ecPerBlock)));
        for (int k = 0; k < layout.ecPerBlock; ++k)
            s.codewords[size_t(dataCount + k * layout.blocks + b)] = ec[size_t(k)];
        start += length;
    }
}

void CopyModules(const QRWorkState& s, std::span<uint8_t> modules)
{
    for (int row = 0; row < s.size; ++row)
        for (int column = 0; column < s.size; ++column)
            modules[size_t(row) * size_t(s.size) + size_t(column)] = QRIsDark(s, row, column) ? 1 : 0;
}

} // namespace

bool QREncode(QRWorkState& state, std::span<const uint8_t> text, int level)
{
    state.level = std::clamp(level, 0, 3);
    state.mask = 0;
    const size_t length = TextLength(text);
    if (length == 0 || length > size_t(kQRMaxTextLength))
        return false;
    state.version = QRChooseVersion(state, text.first(length));
    if (state.version == 0)
        return false;
    PadStream(state);
    InterleaveBlocks(state);
    state.size = 4 * state.version + 17;
    QRBuildMatrix(state);
    return true;
}

uint8_t CQREncoder::Encode(int& version, uint16_t& size, std::span<const uint8_t> text, std::span<uint8_t> modules,
                           uint8_t level)
{
    QRWorkState state; // about 95 KB on the stack: the call's own, and no allocation
    if (!QREncode(state, text, level))
        return 1;
    if (modules.size() < size_t(state.size) * size_t(state.size))
        return 1;
    CopyModules(state, modules);
    version = state.version;
    size = uint16_t(state.size);
    return 0;
}

} // namespace tavi
