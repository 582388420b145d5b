#pragma once
// PageTransitions: the page-change effects (fade, vertical and horizontal blinds, dissolve), a frame a call.
// Owns the state of the effect in progress, the dissolve's block grid and its random source.
//
// They read buffers 1 (old page) and 2 (new page) and write the main buffer.
// Begin draws the first frame; Step draws the next and returns true, or ends
// the effect by selecting the main buffer and copying buffer 2 into it, and
// returns false.

#include <array>
#include <cstdint>
#include <memory>

#include "display/frame_buffers.h"
#include "platform/random_source.h"

namespace tavi {

class PageTransitions {
public:
    // The random source feeds the block dissolve; none means one seeded from the clock.
    PageTransitions(FrameBuffers& buffers, std::unique_ptr<RandomSource> random);

    void FadeBegin();
    bool FadeStep();
    void VBlindsBegin(uint16_t strips);
    bool VBlindsStep();
    void HBlindsBegin(uint16_t strips);
    bool HBlindsStep();
    void DissolveBegin(uint16_t blockSize);
    bool DissolveStep();

private:
    static constexpr uint32_t kDissolveGridSide = 200;

    void BlendFadeFrame(int32_t newPart);
    void FinishTransition();
    void BlindsBegin(uint16_t strips, bool columns);
    bool BlindsStep(bool columns);
    void BlindsFrame(bool columns);
    void RevealDissolveBlock();
    void PickDissolveBlock(uint32_t& column, uint32_t& row);
    bool IsBlockHidden(uint32_t column, uint32_t row) const;
    bool MoveToHiddenNeighbour(uint32_t& column, uint32_t& row) const;
    void FirstHiddenBlock(uint32_t& column, uint32_t& row) const;
    void CopyDissolveBlock(uint32_t column, uint32_t row);

    FrameBuffers& buffers_;
    int32_t fadeLevel_ = 0;
    uint16_t blindsCount_ = 0;
    uint16_t blindsStep_ = 0;
    uint32_t dissolveBlock_ = 0;
    uint32_t dissolveColumns_ = 0;
    uint32_t dissolveRows_ = 0;
    uint32_t dissolveHidden_ = 0;
    std::array<uint8_t, kDissolveGridSide * kDissolveGridSide> dissolveGrid_{};
    std::unique_ptr<RandomSource> random_;
};

} // namespace tavi
