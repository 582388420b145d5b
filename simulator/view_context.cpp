/*
 * Shared services of the simulated module's view. The constructor fills in defaults for any option
 * left empty, such as the clock, the sleeper and the frame allocator. TakeDocumentFacts must run
 * before MakeFrameBuffer, which sizes the buffer from the module's width and height. Timer
 * requests reach the host only for ids in the controls' range.
 */
#include "simulator/view_context.h"

#include <new>

#include "controls/body_glo.h"
#include "display/frame_layout.h"
#include "resource/simulate_doc.h"
#include "simulator/view_timer_ids.h"

namespace tavi {
namespace {

bool IsBodyTimer(uint32_t id)
{
    // Ids below kFirstBodyTimer are the view's own timers; kNoBody names no control.
    return id >= kFirstBodyTimer && id < kNoBody;
}

} // namespace

bool AllocateFrame(std::vector<uint8_t>& buffer, size_t bytes)
{
    try {
        // resize throws std::bad_alloc when the memory cannot be had; the catch turns that into
        // false.
        buffer.resize(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

ViewContext::ViewContext(ViewHosts hostsIn, ViewOptions& options)
    : clock_(options.clock ? std::move(options.clock) : std::make_unique<LocalClock>()),
      hosts(hostsIn),
      edition(options.edition),
      sleeper(options.sleeper ? *options.sleeper : threadSleeper_),
      clock(*clock_),
      bodyClasses(options.bodyClasses),
      allocateFrame(options.allocateFrame ? std::move(options.allocateFrame) : FrameAllocator(AllocateFrame)),
      driver(std::move(options.random))
{
    driver.SetPngMessageSink(&pngMessages);
}

void ViewContext::PresentFrame(bool immediate)
{
    if (frame.empty())
        return;
    hosts.presenter.PresentFrame(immediate);
}

void ViewContext::StartBodyTimer(uint16_t id, uint32_t periodMs)
{
    if (IsBodyTimer(id))
        hosts.presenter.StartTimer(id, periodMs);
}

void ViewContext::StopBodyTimer(uint16_t id)
{
    if (IsBodyTimer(id))
        hosts.presenter.StopTimer(id);
}

void ViewContext::TakeDocumentFacts()
{
    ResourceFileHeader defaults;
    // Without a document, a default-made header supplies the facts.
    const ResourceFileHeader& header = doc ? doc->Header() : defaults;
    ModuleFacts& m = module;
    m.width = header.width;
    m.height = header.height;
    m.touchEnabled = header.touchEnabled != 0;
    m.resMode = header.resourceMode;
    m.startPage = header.startPage;
    m.fileLoaded = doc && doc->FileLoaded();
    m.screenPrintMode = doc ? doc->PrintFlag() : 1;
    m.stride = uint32_t(FrameStride(m.width));
}

bool ViewContext::MakeFrameBuffer()
{
    driver.SetDocument(doc);
    driver.ResetForDocument(); // the driver lets go of the old buffer before it is freed
    // Swapping with an empty vector frees the old buffer, which the driver no longer holds.
    std::vector<uint8_t>().swap(frame);
    size_t bytes = MakeBitmapInfoHeader(module.width, module.height).sizeImage;
    // The size check catches an allocator that reports success without sizing the buffer. On any
    // failure the buffer stays empty, so PresentFrame does nothing.
    if (bytes == 0 || !allocateFrame(frame, bytes) || frame.size() < bytes) {
        std::vector<uint8_t>().swap(frame);
        return false;
    }
    return driver.AttachScreen(module.width, module.height, frame);
}

} // namespace tavi
