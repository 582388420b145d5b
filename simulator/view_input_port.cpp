/*
 * Each method answers an input-dispatcher question or carries out an input step by forwarding to
 * one of the rooms held in InputRooms. The module facts come from the view context, controls and
 * pop-ups from the page engine, after-event steps from the report pipeline, and the mode from the
 * serial connection. The port holds only references, so every room, and the view's number-key
 * flag, must outlive it. Because the flag is read through a reference, a change by the view shows
 * on the next call.
 */
#include "simulator/view_input_port.h"

#include "display/frame_canvas.h"
#include "simulator/page_engine.h"
#include "simulator/report_pipeline.h"
#include "simulator/serial_connection.h"

namespace tavi {

uint8_t ViewInputPort::SimulatorMode() const
{
    return rooms_.serial.SimulatorMode();
}

bool ViewInputPort::TouchEnabled() const
{
    return rooms_.ctx.module.touchEnabled;
}

bool ViewInputPort::NumberKeyMode() const
{
    return rooms_.numberKeyMode;
}

uint16_t ViewInputPort::Width() const
{
    return rooms_.ctx.module.width;
}

uint16_t ViewInputPort::Height() const
{
    return rooms_.ctx.module.height;
}

bool ViewInputPort::PageShown() const
{
    // Both conditions must hold: with 3 pages, a current index of 3 counts as not shown, and so
    // does a valid page while the frame buffer is still empty.
    return rooms_.pages.CurrentPage() < rooms_.pages.PageCount() && !rooms_.ctx.frame.empty();
}

InputBodyRange ViewInputPort::ShownBodyRange() const
{
    PageEngine::BodyRun run = rooms_.pages.ShownRun();
    // Copies the page engine's run bounds unchanged into the dispatcher's range type.
    return {run.first, run.end};
}

CTavi_BodyGlo& ViewInputPort::BodyAt(size_t index)
{
    // There is no bounds check, so the index must lie within Bodies(), for example one taken from
    // ShownBodyRange; the stored pointer is dereferenced as it is.
    return *rooms_.pages.Bodies()[index];
}

CTavi_BodyGlo* ViewInputPort::FindBody(uint16_t id)
{
    return rooms_.pages.FindBody(id);
}

uint8_t ViewInputPort::KeyboardTouch(const TouchEvent& touch)
{
    return rooms_.pages.KeyboardTouch(touch);
}

uint8_t ViewInputPort::OfferTouchToPopups(uint8_t kind, uint16_t x, uint16_t y)
{
    return rooms_.pages.OfferTouchToPopups(kind, x, y);
}

std::vector<TouchKeyStep> ViewInputPort::TakeTouchKeySteps()
{
    return rooms_.pages.TakeTouchKeySteps();
}

CTavi_BodyGlo* ViewInputPort::PopupOwnerBody()
{
    const uint16_t owner = rooms_.pages.PopupOwner();
    // kNoBody marks that no pop-up has an owner and maps to nullptr without a search.
    return owner == kNoBody ? nullptr : rooms_.pages.FindBody(owner);
}

bool ViewInputPort::IsCovered(const CTavi_BodyGlo& body) const
{
    // The body's corners pass through ToCoord before the page engine's pop-up cover test.
    return rooms_.pages.IsCoveredByPopup(ToCoord(body.X0), ToCoord(body.Y0), ToCoord(body.X1), ToCoord(body.Y1));
}

void ViewInputPort::ClosePopupInput()
{
    rooms_.pages.ClosePopupInput();
}

void ViewInputPort::AfterBodyEvent(CTavi_BodyGlo& body, const BodyEvent& event)
{
    rooms_.reports.AfterBodyEvent(body, event);
}

void ViewInputPort::RedrawChangedMerge(CTavi_BodyGlo& body)
{
    rooms_.pages.RedrawChangedMerge(body);
}

void ViewInputPort::RunPageActions()
{
    rooms_.reports.RunPageActions();
}

void ViewInputPort::FlushReports()
{
    rooms_.reports.FlushReports();
}

void ViewInputPort::UpdatePageBodies(uint16_t exceptId)
{
    rooms_.reports.UpdatePageBodies(exceptId);
}

void ViewInputPort::PresentFrame()
{
    rooms_.ctx.PresentFrame();
}

} // namespace tavi
