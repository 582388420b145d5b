#include <algorithm>
#include <array>
#include <utility>

#include "display/page_transitions.h"

namespace tavi {
namespace {

uint32_t CeilDiv(uint32_t a, uint32_t b)
{
    return (a + b - 1) / b;
}

} // namespace

// Blocks of 10 to 200 pixels, made larger when the 200 x 200 grid would not cover the screen.
void PageTransitions::DissolveBegin(uint16_t blockSize)
{
    uint32_t block = std::clamp<uint32_t>(blockSize, 10, 200);
    const uint32_t width = buffers_.Width();
    const uint32_t height = buffers_.Height();
    block = std::max({block, CeilDiv(width, kDissolveGridSide), CeilDiv(height, kDissolveGridSide)});
    dissolveBlock_ = block;
    dissolveColumns_ = CeilDiv(width, block);
    dissolveRows_ = CeilDiv(height, block);
    dissolveHidden_ = dissolveColumns_ * dissolveRows_;
    random_->Restart();
    dissolveGrid_.fill(0);
    if (dissolveHidden_ == 0)
        FinishTransition(); // no screen, no blocks
    else
        RevealDissolveBlock();
}

bool PageTransitions::DissolveStep()
{
    if (dissolveHidden_ > 0) {
        RevealDissolveBlock();
        if (dissolveHidden_ > 0)
            return true;
    }
    FinishTransition();
    return false;
}

void PageTransitions::RevealDissolveBlock()
{
    uint32_t column = 0;
    uint32_t row = 0;
    PickDissolveBlock(column, row);
    dissolveGrid_[row * kDissolveGridSide + column] = 1;
    CopyDissolveBlock(column, row);
    --dissolveHidden_;
}

bool PageTransitions::IsBlockHidden(uint32_t column, uint32_t row) const
{
    return dissolveGrid_[row * kDissolveGridSide + column] == 0;
}

// A random block (column drawn first); when it is shown already, the first
// hidden one of its neighbours, else another random block. Called only while
// blocks remain hidden.
void PageTransitions::PickDissolveBlock(uint32_t& column, uint32_t& row)
{
    // A generator that keeps missing the last hidden blocks must not stall the
    // effect: after this many draws the first hidden block in grid order is taken.
    uint64_t drawsLeft = 16ull * dissolveColumns_ * dissolveRows_;
    column = random_->Next() % dissolveColumns_;
    row = random_->Next() % dissolveRows_;
    while (!IsBlockHidden(column, row) && !MoveToHiddenNeighbour(column, row)) {
        if (--drawsLeft == 0) {
            FirstHiddenBlock(column, row);
            return;
        }
        column = random_->Next() % dissolveColumns_;
        row = random_->Next() % dissolveRows_;
    }
}

// The neighbours wrap around the grid's edges and are tried in this order:
// below, above, right-below, right-above, left-below, left-above, right, left.
bool PageTransitions::MoveToHiddenNeighbour(uint32_t& column, uint32_t& row) const
{
    const uint32_t right = column + 1 == dissolveColumns_ ? 0 : column + 1;
    const uint32_t left = column == 0 ? dissolveColumns_ - 1 : column - 1;
    const uint32_t below = row + 1 == dissolveRows_ ? 0 : row + 1;
    const uint32_t above = row == 0 ? dissolveRows_ - 1 : row - 1;
    const std::array<std::pair<uint32_t, uint32_t>, 8> neighbours{
        {{column, below}, {column, above}, {right, below}, {right, above}, {left, below}, {left, above},
         {right, row}, {left, row}}};
    for (const auto& [c, r] : neighbours) {
        if (IsBlockHidden(c, r)) {
            column = c;
            row = r;
            return true;
        }
    }
    return false;
}

void PageTransitions::FirstHiddenBlock(uint32_t& column, uint32_t& row) const
{
    for (row = 0; row < dissolveRows_; ++row)
        for (column = 0; column < dissolveColumns_; ++column)
            if (IsBlockHidden(column, row))
                return;
    column = 0;
    row = 0;
}

// Columns and rows c x B to c x B + B, both ends included and cut at the
// screen's edge: neighbouring blocks share their border line.
void PageTransitions::CopyDissolveBlock(uint32_t column, uint32_t row)
{
    const FrameCanvas screen = buffers_.Canvas(kBufferMain);
    const FrameCanvas newPage = buffers_.Canvas(kBufferNewPage);
    if (screen.empty() || newPage.empty())
        return;
    const uint32_t x = column * dissolveBlock_;
    const uint32_t y = row * dissolveBlock_;
    const PixelRect r{x, y, std::min(x + dissolveBlock_, screen.width - 1),
                      std::min(y + dissolveBlock_, screen.height - 1)};
    CopyRect(screen, newPage, r);
}

} // namespace tavi
