#include "controls/slider/drawn_region.h"

#include <algorithm>

namespace tavi {

void DrawnRegion::Add(const DrawnBox& box)
{
    const int32_t top = std::max(box.y1, 0);
    if (box.x1 > box.x2 || top > box.y2)
        return;
    if (rows_.size() <= size_t(box.y2))
        rows_.resize(size_t(box.y2) + 1);
    for (int32_t y = top; y <= box.y2; ++y)
        AddRun(rows_[size_t(y)], {box.x1, box.x2});
}

void DrawnRegion::AddOutside(const DrawnBox& box, const DrawnBox& hole)
{
    Add({box.x1, box.y1, box.x2, std::min(box.y2, hole.y1 - 1)});
    Add({box.x1, std::max(box.y1, hole.y2 + 1), box.x2, box.y2});
    const int32_t top = std::max(box.y1, hole.y1), bottom = std::min(box.y2, hole.y2);
    Add({box.x1, top, std::min(box.x2, hole.x1 - 1), bottom});
    Add({std::max(box.x1, hole.x2 + 1), top, box.x2, bottom});
}

// The run swallows every run it overlaps or touches.
void DrawnRegion::AddRun(std::vector<Run>& runs, Run run)
{
    auto first = std::lower_bound(runs.begin(), runs.end(), run.first,
                                  [](const Run& r, int32_t x) { return r.last + 1 < x; });
    if (first != runs.end() && first->first <= run.first && run.last <= first->last)
        return; // drawn over again
    auto last = first;
    for (; last != runs.end() && last->first <= run.last + 1; ++last) {
        run.first = std::min(run.first, last->first);
        run.last = std::max(run.last, last->last);
    }
    if (last - first == 1) // never first + 1: first may be the row's end
        *first = run;      // it grows one run
    else
        runs.insert(runs.erase(first, last), run);
}

// Row by row, a box of the rows above goes on down while the next row has a
// run of the same columns, and is done otherwise (an empty row ends them all).
std::vector<DrawnBox> DrawnRegion::Boxes() const
{
    std::vector<DrawnBox> done, open, next;
    for (size_t row = 0; row < rows_.size(); ++row) {
        const std::vector<Run>& runs = rows_[row];
        const int32_t y = int32_t(row);
        next.clear();
        size_t o = 0;
        for (const Run& run : runs) {
            while (o < open.size() && open[o].x1 < run.first)
                done.push_back(open[o++]);
            if (o < open.size() && open[o].x1 == run.first && open[o].x2 == run.last) {
                next.push_back({run.first, open[o].y1, run.last, y});
                ++o;
            } else {
                next.push_back({run.first, y, run.last, y});
            }
        }
        done.insert(done.end(), open.begin() + std::ptrdiff_t(o), open.end());
        std::swap(open, next);
    }
    done.insert(done.end(), open.begin(), open.end());
    return done;
}

} // namespace tavi
