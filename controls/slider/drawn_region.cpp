#include "controls/slider/drawn_region.h"

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>

namespace tavi {
namespace {

// Columns first..last of a row, ends included.
struct Run {
    int32_t first = 0, last = 0;
};

// A box that covers the rows of a band, by its columns and its last row.
struct Active {
    int32_t x1 = 0, x2 = 0, y2 = 0;
};

// The union of the boxes, as the rows' runs stacked: rows are taken in
// bands between the rows where a box starts or ends, which have the same
// runs all through; a box of the rows above goes on down while the next band
// has a run of the same columns, and is done otherwise (a band without runs,
// or rows without boxes, end them all).
class Union {
public:
    explicit Union(std::vector<DrawnBox> boxes) : boxes_(std::move(boxes))
    {
        std::sort(boxes_.begin(), boxes_.end(),
                  [](const DrawnBox& a, const DrawnBox& b) { return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1; });
    }

    std::vector<DrawnBox> Boxes()
    {
        size_t next = 0;
        int64_t row = 0; // one past the last row a box may have, at the end
        while (next < boxes_.size() || !active_.empty()) {
            if (active_.empty())
                row = boxes_[next].y1;
            next = Enter(next, row);
            const int64_t end = BandEnd(next); // its last row
            MergeRuns();
            Stack(row, end);
            Leave(end);
            row = end + 1;
        }
        Stack(row, row); // no runs: the open boxes are done
        return std::move(done_);
    }

private:
    // The boxes that start at this row join the active ones, kept in order of columns.
    size_t Enter(size_t next, int64_t row)
    {
        const size_t from = next;
        for (; next < boxes_.size() && boxes_[next].y1 == row; ++next)
            entering_.push_back({boxes_[next].x1, boxes_[next].x2, boxes_[next].y2});
        if (next == from)
            return next;
        merged_.clear();
        std::merge(active_.begin(), active_.end(), entering_.begin(), entering_.end(), std::back_inserter(merged_),
                   [](const Active& a, const Active& b) { return a.x1 < b.x1; });
        std::swap(active_, merged_);
        entering_.clear();
        return next;
    }

    // The band's last row: before the next box starts, or where the first active one ends.
    int64_t BandEnd(size_t next) const
    {
        int64_t end = next < boxes_.size() ? int64_t(boxes_[next].y1) - 1 : INT64_MAX;
        for (const Active& a : active_)
            end = std::min<int64_t>(end, a.y2);
        return end;
    }

    void MergeRuns()
    {
        runs_.clear();
        for (const Active& a : active_) {
            if (!runs_.empty() && a.x1 <= int64_t(runs_.back().last) + 1)
                runs_.back().last = std::max(runs_.back().last, a.x2);
            else
                runs_.push_back({a.x1, a.x2});
        }
    }

    // The band's runs under the open boxes: one of the same columns that ends
    // just above goes on down; the others are done.
    void Stack(int64_t row, int64_t end)
    {
        next_.clear();
        size_t o = 0;
        for (const Run& run : runs_) {
            while (o < open_.size() && open_[o].x1 < run.first)
                done_.push_back(open_[o++]);
            if (o < open_.size() && open_[o].x1 == run.first && open_[o].x2 == run.last &&
                int64_t(open_[o].y2) + 1 == row) {
                next_.push_back({run.first, open_[o].y1, run.last, int32_t(end)});
                ++o;
            } else {
                next_.push_back({run.first, int32_t(row), run.last, int32_t(end)});
            }
        }
        done_.insert(done_.end(), open_.begin() + std::ptrdiff_t(o), open_.end());
        std::swap(open_, next_);
        runs_.clear();
    }

    void Leave(int64_t end)
    {
        std::erase_if(active_, [end](const Active& a) { return a.y2 <= end; });
    }

    std::vector<DrawnBox> boxes_;
    std::vector<Active> active_, entering_, merged_;
    std::vector<Run> runs_;
    std::vector<DrawnBox> open_, next_, done_;
};

// A box of the same columns as the last one added, in rows that overlap or
// touch its rows, or of the same rows in columns that overlap or touch its
// columns, makes one box with it.
bool GrowsInto(DrawnBox& last, const DrawnBox& b)
{
    const auto meet = [](int32_t first1, int32_t last1, int32_t first2, int32_t last2) {
        return int64_t(first2) <= int64_t(last1) + 1 && int64_t(first1) <= int64_t(last2) + 1;
    };
    if (last.x1 == b.x1 && last.x2 == b.x2 && meet(last.y1, last.y2, b.y1, b.y2)) {
        last.y1 = std::min(last.y1, b.y1), last.y2 = std::max(last.y2, b.y2);
        return true;
    }
    if (last.y1 == b.y1 && last.y2 == b.y2 && meet(last.x1, last.x2, b.x1, b.x2)) {
        last.x1 = std::min(last.x1, b.x1), last.x2 = std::max(last.x2, b.x2);
        return true;
    }
    return false;
}

bool Within(const DrawnBox& inner, const DrawnBox& outer)
{
    return inner.x1 >= outer.x1 && inner.x2 <= outer.x2 && inner.y1 >= outer.y1 && inner.y2 <= outer.y2;
}

// The box but the hole: above it, below it, then left and right of it in its
// rows. A part with its corners the wrong way round is empty.
std::array<DrawnBox, 4> PartsOutside(const DrawnBox& b, const DrawnBox& h)
{
    constexpr DrawnBox kNone{1, 1, 0, 0};
    if (b.x2 < h.x1 || b.x1 > h.x2 || b.y2 < h.y1 || b.y1 > h.y2)
        return {b, kNone, kNone, kNone};
    const int32_t top = std::max(b.y1, h.y1), bottom = std::min(b.y2, h.y2);
    return {DrawnBox{b.x1, b.y1, b.x2, std::min(b.y2, h.y1 - 1)}, DrawnBox{b.x1, std::max(b.y1, h.y2 + 1), b.x2, b.y2},
            DrawnBox{b.x1, top, std::min(b.x2, h.x1 - 1), bottom}, DrawnBox{std::max(b.x1, h.x2 + 1), top, b.x2, bottom}};
}

} // namespace

void DrawnRegion::Add(const DrawnBox& box)
{
    CutOutside();
    Note(box);
}

void DrawnRegion::AddOutside(const DrawnBox& box, const DrawnBox& hole)
{
    if (box.x1 > box.x2 || box.y1 > box.y2)
        return;
    if (box.x2 < hole.x1 || box.x1 > hole.x2 || box.y2 < hole.y1 || box.y1 > hole.y2) {
        Add(box);
        return;
    }
    if (Within(box, hole))
        return;
    if (outside_ && outside_->hole == hole && GrowsInto(outside_->box, box))
        return;
    CutOutside();
    outside_ = Outside{box, hole};
}

void DrawnRegion::Clear()
{
    boxes_.clear();
    outside_.reset();
    mergeAt_ = kMergeAt;
    largestCount_ = 0;
}

std::vector<DrawnBox> DrawnRegion::Boxes() const
{
    std::vector<DrawnBox> boxes = boxes_;
    if (outside_)
        for (DrawnBox part : PartsOutside(outside_->box, outside_->hole)) {
            part.y1 = std::max(part.y1, 0);
            if (part.x1 <= part.x2 && part.y1 <= part.y2)
                boxes.push_back(part);
        }
    return Union(std::move(boxes)).Boxes();
}

void DrawnRegion::Note(DrawnBox box)
{
    box.y1 = std::max(box.y1, 0);
    if (box.x1 > box.x2 || box.y1 > box.y2)
        return;
    for (size_t i = 0; i < largestCount_; ++i)
        if (Within(box, largest_[i]))
            return;
    if (!boxes_.empty() && GrowsInto(boxes_.back(), box))
        return;
    boxes_.push_back(box);
    if (boxes_.size() >= mergeAt_)
        Merge();
}

void DrawnRegion::CutOutside()
{
    if (!outside_)
        return;
    const Outside outside = *outside_;
    outside_.reset();
    for (const DrawnBox& part : PartsOutside(outside.box, outside.hole))
        Note(part);
}

// The boxes become their union; the next merge comes when as many again
// have been added.
void DrawnRegion::Merge()
{
    boxes_ = Union(std::move(boxes_)).Boxes();
    mergeAt_ = std::max(kMergeAt, 2 * boxes_.size());
    const auto area = [](const DrawnBox& b) { return (int64_t(b.x2) - b.x1 + 1) * (int64_t(b.y2) - b.y1 + 1); };
    largestCount_ = std::min(largest_.size(), boxes_.size());
    std::partial_sort_copy(boxes_.begin(), boxes_.end(), largest_.begin(),
                           largest_.begin() + std::ptrdiff_t(largestCount_),
                           [&](const DrawnBox& a, const DrawnBox& b) { return area(a) > area(b); });
}

} // namespace tavi
