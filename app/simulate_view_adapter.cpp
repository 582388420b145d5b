#include "app/simulate_view_adapter.h"

#include "resource/simulate_doc.h"

namespace tavi {
namespace {

ViewOptions OptionsFor(Edition edition)
{
    ViewOptions options;
    options.edition = edition;
    return options;
}

} // namespace

SimulateViewAdapter::SimulateViewAdapter(CMainFrame& frame, const CTavi_SimulateDoc& document, Edition edition)
    : host_(frame), view_(host_, OptionsFor(edition))
{
    view_.SetDocument(&document);
}

intptr_t SimulateViewAdapter::OnPanelCmd(uint32_t code, intptr_t value)
{
    (void)code;
    (void)value;
    return 0;
}

bool SimulateViewAdapter::OnCommand(int id)
{
    (void)id;
    return false;
}

CommandState SimulateViewAdapter::QueryCommand(int id) const
{
    (void)id;
    return {};
}

FrameBufferRef SimulateViewAdapter::Frame() const
{
    std::span<const uint8_t> bits = view_.FrameBits();
    if (bits.empty())
        return {};
    return FrameBufferRef{bits.data(), view_.Width(), view_.Height(), int64_t(view_.Stride())};
}

} // namespace tavi
