#include "controls/qr/qr_segmenter.h"

#include <array>
#include <limits>

namespace tavi {
namespace {

constexpr int64_t kNoOption = std::numeric_limits<int64_t>::max();

constexpr std::array<bool, 256> MakeAlphanumericTable()
{
    std::array<bool, 256> table{};
    for (const char* c = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:"; *c != 0; ++c)
        table[uint8_t(*c)] = true;
    return table;
}

constexpr auto kIsAlphanumeric = MakeAlphanumericTable();

// Shift JIS double-byte characters within 0x8140-0x9FFC and 0xE040-0xEBBF.
bool IsKanjiPair(uint8_t first, uint8_t second)
{
    if (second < 0x40)
        return false;
    if (first >= 0x81 && first <= 0x9E)
        return true;
    if (first == 0x9F)
        return second <= 0xFC;
    if (first >= 0xE0 && first <= 0xEA)
        return true;
    return first == 0xEB && second <= 0xBF;
}

int64_t DataBits(int mode, int64_t length)
{
    constexpr int64_t kNumericTail[3] = {0, 4, 7};
    switch (mode) {
    case kQRNumeric:
        return 10 * (length / 3) + kNumericTail[length % 3];
    case kQRAlphanumeric:
        return 11 * (length / 2) + 6 * (length % 2);
    case kQRByte:
        return 8 * length;
    default:
        return 13 * (length / 2);
    }
}

constexpr int kNone = -1;

// The segments as a linked list, so that a merge costs the same wherever it
// falls. A segment is named by its slot; its neighbours by Previous and Next.
class SegmentList {
public:
    SegmentList(QRWorkState& state, int group) : s_(state), group_(group) {}

    // Links the segments 0 .. segmentCount - 1 in order.
    void Link()
    {
        for (int i = 0; i < s_.segmentCount; ++i)
            s_.links[i] = {int16_t(i - 1), int16_t(i + 1 < s_.segmentCount ? i + 1 : kNone)};
    }

    int First() const { return s_.segmentCount > 0 ? 0 : kNone; }
    int Previous(int i) const { return i == kNone ? kNone : s_.links[i].previous; }
    int Next(int i) const { return i == kNone ? kNone : s_.links[i].next; }
    int Mode(int i) const { return s_.segments[i].mode; }
    int64_t Length(int i) const { return s_.segments[i].length; }
    int64_t Cost(int i) const { return QRSegmentBits(Mode(i), Length(i), group_); }
    int64_t CostAs(int mode, int64_t length) const { return QRSegmentBits(mode, length, group_); }
    bool IsMode(int i, int mode) const { return i != kNone && Mode(i) == mode; }
    int Group() const { return group_; }

    void SetMode(int i, int mode) { s_.segments[i].mode = uint8_t(mode); }

    // Segment `into` takes in the text of its neighbour `from`, which goes.
    void Absorb(int into, int from)
    {
        s_.segments[into].length = uint16_t(s_.segments[into].length + s_.segments[from].length);
        const QRSegmentLink gone = s_.links[from];
        if (gone.previous != kNone)
            s_.links[gone.previous].next = gone.next;
        if (gone.next != kNone)
            s_.links[gone.next].previous = gone.previous;
    }

    // Moves the remaining segments, in order, to the front of the array.
    // Slot numbers only grow along the list, so no segment is overwritten
    // before it is moved.
    void Compact()
    {
        int count = 0;
        for (int i = First(); i != kNone; i = Next(i))
            s_.segments[count++] = s_.segments[i];
        s_.segmentCount = count;
    }

private:
    QRWorkState& s_;
    int group_;
};

void SplitIntoRuns(QRWorkState& s, std::span<const uint8_t> text)
{
    s.segmentCount = 0;
    for (size_t at = 0; at < text.size();) {
        const int mode = QRClassifyAt(text, at);
        const uint16_t width = mode == kQRKanji ? 2 : 1;
        if (s.segmentCount > 0 && s.segments[s.segmentCount - 1].mode == mode)
            s.segments[s.segmentCount - 1].length = uint16_t(s.segments[s.segmentCount - 1].length + width);
        else
            s.segments[s.segmentCount++] = {uint8_t(mode), width};
        at += width;
    }
}

bool IsNumericAlphanumericPair(int a, int b)
{
    return (a == kQRNumeric && b == kQRAlphanumeric) || (a == kQRAlphanumeric && b == kQRNumeric);
}

// Bits when the 8-bit segment before i takes segment i in; kNoOption unless
// that beats merging i and the next into one alphanumeric segment.
int64_t CostIntoPreviousByte(const SegmentList& list, int i, int64_t merged)
{
    const int previous = list.Previous(i);
    if (!list.IsMode(previous, kQRByte))
        return kNoOption;
    const int64_t bits = list.CostAs(kQRByte, list.Length(previous) + list.Length(i)) + list.Cost(list.Next(i));
    return bits <= list.Cost(previous) + merged ? bits : kNoOption;
}

// Bits when the segment after i joins the 8-bit segment after it, likewise.
int64_t CostIntoNextByte(const SegmentList& list, int i, int64_t merged)
{
    const int next = list.Next(i), afterNext = list.Next(next);
    if (!list.IsMode(afterNext, kQRByte))
        return kNoOption;
    const int64_t bits = list.CostAs(kQRByte, list.Length(next) + list.Length(afterNext)) + list.Cost(i);
    return bits <= list.Cost(afterNext) + merged ? bits : kNoOption;
}

// Joins i, the next segment and an alphanumeric one after that into one
// alphanumeric segment, which an alphanumeric segment before i then takes
// in. Returns the segment that now stands in i's place in the list.
int MergeIntoAlphanumeric(SegmentList& list, int i)
{
    const int next = list.Next(i);
    if (list.IsMode(list.Next(next), kQRAlphanumeric))
        list.Absorb(next, list.Next(next));
    list.Absorb(i, next);
    list.SetMode(i, kQRAlphanumeric);
    const int previous = list.Previous(i);
    if (!list.IsMode(previous, kQRAlphanumeric))
        return i;
    const int after = list.Next(i);
    list.Absorb(previous, i);
    return after;
}

// A numeric and an alphanumeric neighbour that cost more apart than
// together. Returns the segment that now stands in i's place in the list.
int MergeMixedPair(SegmentList& list, int i, int64_t merged)
{
    const int64_t intoPrevious = CostIntoPreviousByte(list, i, merged);
    const int64_t intoNext = CostIntoNextByte(list, i, merged);
    if (intoNext != kNoOption && intoNext <= intoPrevious) {
        const int next = list.Next(i);
        list.Absorb(next, list.Next(next));
        list.SetMode(next, kQRByte);
        return i;
    }
    if (intoPrevious != kNoOption) {
        const int after = list.Next(i);
        list.Absorb(list.Previous(i), i);
        return after;
    }
    return MergeIntoAlphanumeric(list, i);
}

void MergeNumericAlphanumeric(SegmentList& list)
{
    int i = list.First();
    while (list.Next(i) != kNone) {
        const int next = list.Next(i);
        if (!IsNumericAlphanumericPair(list.Mode(i), list.Mode(next))) {
            i = next;
            continue;
        }
        const int64_t merged = list.CostAs(kQRAlphanumeric, list.Length(i) + list.Length(next));
        if (list.Cost(i) + list.Cost(next) <= merged)
            i = next;
        else
            i = MergeMixedPair(list, i, merged);
    }
}

// Bits of segment i and the next as one 8-bit segment, less the headers
// saved when an 8-bit neighbour can take that segment in.
int64_t MergedByteCost(const SegmentList& list, int i)
{
    const int64_t header = 4 + kQRCountBits[kQRByte][list.Group()];
    const int next = list.Next(i);
    int64_t bits = list.CostAs(kQRByte, list.Length(i) + list.Length(next));
    if (list.IsMode(list.Previous(i), kQRByte))
        bits -= header;
    if (list.IsMode(list.Next(next), kQRByte))
        bits -= header;
    return bits;
}

void MergeIntoBytes(SegmentList& list)
{
    int i = list.First();
    while (list.Next(i) != kNone) {
        if (list.Cost(i) + list.Cost(list.Next(i)) <= MergedByteCost(list, i)) {
            i = list.Next(i);
            continue;
        }
        if (list.IsMode(list.Previous(i), kQRByte)) {
            const int previous = list.Previous(i);
            list.Absorb(previous, i);
            i = previous;
        }
        const int next = list.Next(i);
        if (list.IsMode(list.Next(next), kQRByte))
            list.Absorb(next, list.Next(next));
        list.Absorb(i, next);
        list.SetMode(i, kQRByte);
        if (list.Previous(i) != kNone)
            i = list.Previous(i);
    }
}

int64_t TotalBits(const SegmentList& list)
{
    int64_t bits = 0;
    for (int i = list.First(); i != kNone; i = list.Next(i))
        bits += list.Cost(i);
    return bits;
}

} // namespace

int64_t QRSegmentBits(int mode, int64_t length, int group)
{
    return 4 + kQRCountBits[mode][group] + DataBits(mode, length);
}

int QRClassifyAt(std::span<const uint8_t> text, size_t at)
{
    const uint8_t byte = text[at];
    if (at + 1 < text.size() && IsKanjiPair(byte, text[at + 1]))
        return kQRKanji;
    if (byte >= '0' && byte <= '9')
        return kQRNumeric;
    return kIsAlphanumeric[byte] ? kQRAlphanumeric : kQRByte;
}

int64_t QRSegmentText(QRWorkState& state, std::span<const uint8_t> text, int group)
{
    if (text.size() > size_t(kQRMaxTextLength)) {
        state.segmentCount = 0;
        return kNoOption;
    }
    SplitIntoRuns(state, text);
    SegmentList list(state, group);
    list.Link();
    MergeNumericAlphanumeric(list);
    MergeIntoBytes(list);
    const int64_t bits = TotalBits(list);
    list.Compact();
    return bits;
}

} // namespace tavi
