#include "simulator/view_input_port.h"

#include "display/frame_canvas.h"
#include "simulator/simulate_view.h"

namespace tavi {

uint8_t ViewInputPort::SimulatorMode() const
{
    return view_.SimulatorMode();
}

uint8_t ViewInputPort::TouchEnabled() const
{
    return view_.TouchEnabled();
}

uint8_t ViewInputPort::NumberKeyMode() const
{
    return view_.NumberKeyMode();
}

uint16_t ViewInputPort::Width() const
{
    return view_.Width();
}

uint16_t ViewInputPort::Height() const
{
    return view_.Height();
}

bool ViewInputPort::PageShown() const
{
    return view_.CurrentPage() < view_.PageCount() && !view_.FrameBits().empty();
}

InputBodyRange ViewInputPort::ShownBodyRange() const
{
    CTavi_SimulateView::BodyRun run = view_.ShownRun();
    return {run.first, run.end};
}

CTavi_BodyGlo& ViewInputPort::BodyAt(size_t index)
{
    return *view_.bodies_[index];
}

CTavi_BodyGlo* ViewInputPort::FindBody(uint16_t id)
{
    return view_.FindBody(id);
}

uint8_t ViewInputPort::KeyboardTouch(const TouchEvent& touch)
{
    return view_.KeyboardTouch(touch);
}

uint8_t ViewInputPort::OfferTouchToPopups(uint8_t kind, uint16_t x, uint16_t y)
{
    return view_.OfferTouchToPopups(kind, x, y);
}

std::vector<TouchKeyStep> ViewInputPort::TakeTouchKeySteps()
{
    return view_.TakeTouchKeySteps();
}

CTavi_BodyGlo* ViewInputPort::PopupOwnerBody()
{
    const uint16_t owner = view_.PopupOwner();
    return owner == kNoBody ? nullptr : view_.FindBody(owner);
}

bool ViewInputPort::IsCovered(const CTavi_BodyGlo& body) const
{
    return view_.IsCoveredByPopup(ToCoord(body.X0), ToCoord(body.Y0), ToCoord(body.X1), ToCoord(body.Y1));
}

void ViewInputPort::ClosePopupInput()
{
    view_.ClosePopupInput();
}

void ViewInputPort::AfterBodyEvent(CTavi_BodyGlo& body, const BodyEvent& event)
{
    view_.AfterBodyEvent(body, event);
}

void ViewInputPort::RedrawChangedMerge(CTavi_BodyGlo& body)
{
    view_.RedrawChangedMerge(body);
}

void ViewInputPort::RunPageActions()
{
    view_.RunPageActions();
}

void ViewInputPort::FlushReports()
{
    view_.FlushReports();
}

void ViewInputPort::UpdatePageBodies(uint16_t exceptId)
{
    view_.UpdatePageBodies(exceptId);
}

void ViewInputPort::PresentFrame()
{
    view_.PresentFrame();
}

} // namespace tavi
