#pragma once
// A set of screen pixels kept as runs of columns row by row: where the
// slider drew past its rectangle, box by box. Boxes() gives the set back
// whole and nothing more, as boxes in which rows of the same runs are
// stacked into one. Rows above row 0 are not kept.

#include <cstdint>
#include <vector>

#include "display/drawn_box.h"

namespace tavi {

class DrawnRegion {
public:
    // A box with its corners the wrong way round adds nothing.
    void Add(const DrawnBox& box);
    // The part of box that lies outside hole.
    void AddOutside(const DrawnBox& box, const DrawnBox& hole);
    void Clear() { rows_.clear(); }
    bool empty() const { return rows_.empty(); }
    std::vector<DrawnBox> Boxes() const;

private:
    // Columns first..last; the runs of a row are in order, apart by a column at least.
    struct Run {
        int32_t first = 0, last = 0;
    };
    static void AddRun(std::vector<Run>& runs, Run run);

    std::vector<std::vector<Run>> rows_; // by row, up to the last row kept
};

} // namespace tavi
