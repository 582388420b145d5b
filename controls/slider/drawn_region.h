#pragma once
// A set of screen pixels kept as the boxes they were added in: where the
// slider drew past its rectangle. An add only notes its box; the boxes are
// merged when they are given back (Boxes(): the set whole and nothing more,
// as boxes in which rows of the same runs are stacked into one), and now and
// then while many pile up, so that drawing over the same places again and
// again keeps the set small; a box within one of the largest boxes of the
// last merge is not noted. Rows above row 0 are not kept.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "display/drawn_box.h"

namespace tavi {

class DrawnRegion {
public:
    // A box with its corners the wrong way round adds nothing.
    void Add(const DrawnBox& box);
    // The part of box that lies outside hole.
    void AddOutside(const DrawnBox& box, const DrawnBox& hole);
    void Clear();
    bool empty() const { return boxes_.empty() && !outside_; }
    std::vector<DrawnBox> Boxes() const;

    // Boxes noted before they are merged, at the least.
    static constexpr size_t kMergeAt = 2048;

private:
    // A box added outside a hole, cut only when the next one does not make
    // one box with it (strokes side by side, as a wide line's).
    struct Outside {
        DrawnBox box, hole;
    };
    // From row 0 on.
    void Note(DrawnBox box);
    void CutOutside();
    void Merge();

    std::vector<DrawnBox> boxes_; // as added, may overlap
    std::optional<Outside> outside_;
    size_t mergeAt_ = kMergeAt;
    // The largest boxes of the last merge: a box within one of them is there
    // already (a thumb's bevel drawn again a few pixels further on).
    std::array<DrawnBox, 8> largest_{};
    size_t largestCount_ = 0;
};

} // namespace tavi
