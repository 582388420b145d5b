// The controls of the shown page: drawing them at page show, releasing them,
// and showing, hiding, enabling and redrawing single ones.

#include <algorithm>

#include "display/frame_canvas.h"
#include "simulator/page_engine.h"

namespace tavi {
namespace {

constexpr uint8_t kRestoreCharMode = 0x10;

bool LiesInside(const CTavi_BodyGlo& body, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2)
{
    return body.X0 >= x1 && body.Y0 >= y1 && body.X1 <= x2 && body.Y1 <= y2;
}

// The control with this id on the shown page, with the popup input that covers
// it closed; none when it is not on that page, or a popup covers it and
// closePopup is false.
CTavi_BodyGlo* UncoverBodyOnPage(PageEngine& view, PagePopups& popups, uint16_t id, bool closePopup)
{
    CTavi_BodyGlo* body = view.FindBodyOnPage(id);
    if (!body)
        return nullptr;
    if (popups.IsCovered(*body)) {
        if (!closePopup)
            return nullptr;
        popups.ClosePopupInput();
    }
    return body;
}

} // namespace

BodyRun PageEngine::ShownRun() const
{
    if (currentPage_ >= pageCount_)
        return {};
    const PageRecord& record = pages_[currentPage_];
    size_t first = std::min<size_t>(record.firstBody, bodies_.size());
    return {first, std::min<size_t>(first + record.bodyCount, bodies_.size())};
}

CTavi_BodyGlo* PageEngine::FindBody(uint16_t id)
{
    for (auto& body : bodies_)
        if (body->BodyID == id)
            return body.get();
    return nullptr;
}

std::span<const std::unique_ptr<CTavi_BodyGlo>> PageEngine::ShownPageBodies() const
{
    BodyRun run = ShownRun();
    return std::span(bodies_).subspan(run.first, run.end - run.first);
}

std::optional<size_t> PageEngine::FindBodyIndexOnPage(uint16_t id) const
{
    BodyRun run = ShownRun();
    for (size_t i = run.first; i < run.end; ++i)
        if (bodies_[i]->BodyID == id)
            return i;
    return std::nullopt;
}

CTavi_BodyGlo* PageEngine::FindBodyOnPage(uint16_t id)
{
    std::optional<size_t> index = FindBodyIndexOnPage(id);
    return index ? bodies_[*index].get() : nullptr;
}

void PageEngine::DrawPageBodies()
{
    BodyRun run = ShownRun();
    for (size_t i = run.first; i < run.end; ++i) {
        if (bodies_[i]->OnScreen)
            continue;
        bodies_[i]->OnScreen = 1;
        DrawBodyAtShow(i, true);
    }
}

// What a control's type does when its page shows it; a merge-mode redraw of
// the controls inside it only at page show, not when it is itself redrawn.
void PageEngine::DrawBodyAtShow(size_t index, bool mergeRedraw)
{
    CTavi_BodyGlo& body = *bodies_[index];
    const BodyClass* bodyClass = body.Class();
    uint32_t period = bodyClass && bodyClass->timerAtShow ? body.TimerPeriodMs() : 0;
    if (period)
        ctx_.StartBodyTimer(body.BodyID, period);
    body.Draw();
    uint16_t shownBy = body.ValueShownBy();
    if (CTavi_BodyGlo* box = shownBy != kNoBody ? FindBody(shownBy) : nullptr)
        box->DrawShownValue();
    if (body.ShowsFocus())
        focus_.SetKeyFocus(uint16_t(index));
    if (mergeRedraw && body.InMergeMode())
        RedrawMerged(body);
}

void PageEngine::RedrawMerged(CTavi_BodyGlo& body)
{
    RedrawBodiesInRect(body.BodyID, ToCoord(body.X0), ToCoord(body.Y0), ToCoord(body.X1), ToCoord(body.Y1));
    body.ClearBackgroundChanged();
}

void PageEngine::RedrawChangedMerge(CTavi_BodyGlo& body)
{
    if (body.InMergeMode() && body.BackgroundChanged())
        RedrawMerged(body);
}

void PageEngine::RedrawBodiesInRect(uint16_t exceptId, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2)
{
    BodyRun run = ShownRun();
    for (size_t i = run.first; i < run.end; ++i) {
        CTavi_BodyGlo& body = *bodies_[i];
        if (body.BodyID == exceptId || body.IsHidden() || !LiesInside(body, x1, y1, x2, y2))
            continue;
        body.OnScreen = 1;
        DrawBodyAtShow(i, false);
    }
}

void PageEngine::ReleasePageBodies()
{
    BodyRun run = ShownRun();
    for (size_t i = run.first; i < run.end; ++i) {
        CTavi_BodyGlo& body = *bodies_[i];
        body.OnScreen = 0;
        if (body.Class() && body.Class()->stopTimerOnRelease)
            ctx_.StopBodyTimer(body.BodyID);
        body.FreeBackground();
    }
}

void PageEngine::SetBodyState(uint16_t id, uint8_t state)
{
    CTavi_BodyGlo* body = FindBody(id);
    if (!body)
        return;
    if (state == kBodyHidden) {
        if (!body->IsHidden())
            HideBody(id, true);
        body->SetState(kBodyHidden);
        return;
    }
    if (state == kBodyShown && body->IsHidden()) {
        ShowHiddenBodyOnPage(id);
        body->SetState(kBodyShown); // a control of a page not shown is drawn when its page is
        return;
    }
    body->SetState(state == kBodyShown ? kBodyShown : kBodyDisabled);
    RedrawEnableState(*body);
}

void PageEngine::ShowHiddenBodyOnPage(uint16_t id)
{
    if (!FindBodyOnPage(id))
        return;
    driver_.PushTextState();
    driver_.PushDrawState();
    driver_.SetCharMode(kRestoreCharMode, 0);
    ShowBody(id, true);
    driver_.PopTextState();
    driver_.PopDrawState();
}

void PageEngine::RedrawEnableState(CTavi_BodyGlo& body)
{
    if (!body.RedrawEnabledLook() || !body.InMergeMode())
        return;
    RedrawMerged(body);
    ctx_.PresentFrame();
}

void PageEngine::HideBody(uint16_t id, bool closePopup)
{
    CTavi_BodyGlo* body = UncoverBodyOnPage(*this, popups_, id, closePopup);
    if (!body)
        return;
    if (ctx_.module.resMode == uint8_t(ResourceMode::Simple))
        return; // the pixels stay until the page is drawn again
    if (body->InMergeMode()) {
        if (body->RestoreBackground())
            RedrawMerged(*body);
        ctx_.PresentFrame();
        return;
    }
    RestoreBodyArea(*body);
    body->ReachPutBack();
    ctx_.PresentFrame();
}

// Every box the control's drawing can cover, from the backup buffer, each
// clamped to the screen.
void PageEngine::RestoreBodyArea(const CTavi_BodyGlo& body)
{
    const int64_t right = std::max<int64_t>(int64_t(ctx_.module.width) - 1, 0);
    const int64_t bottom = std::max<int64_t>(int64_t(ctx_.module.height) - 1, 0);
    for (const DrawnBox& box : body.DrawingReach())
        driver_.RestoreRectFromBackup(ToCoord(std::clamp<int64_t>(box.x1, 0, right)),
                                      ToCoord(std::clamp<int64_t>(box.y1, 0, bottom)),
                                      ToCoord(std::clamp<int64_t>(box.x2, 0, right)),
                                      ToCoord(std::clamp<int64_t>(box.y2, 0, bottom)));
}

void PageEngine::ShowBody(uint16_t id, bool closePopup)
{
    CTavi_BodyGlo* body = UncoverBodyOnPage(*this, popups_, id, closePopup);
    if (!body)
        return;
    body->SetState(kBodyShown);
    body->Draw();
    if (body->InMergeMode())
        RedrawMerged(*body);
    ctx_.PresentFrame();
}

} // namespace tavi
