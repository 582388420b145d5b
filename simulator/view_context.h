#pragma once
// What the rooms of the simulated module share, handed to each: the program
// around it (ViewHosts), the options the view was made with, the document it
// plays, the facts of the module the initial update takes from the document,
// and the module's screen (the frame buffer and the driver drawing into it).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "controls/body_class.h"
#include "display/back_bmp_driver.h"
#include "platform/clock.h"
#include "platform/edition.h"
#include "platform/serial_device.h"
#include "platform/serial_identity.h"
#include "platform/sleeper.h"
#include "simulator/page_history.h"
#include "simulator/view_host.h"
#include "simulator/view_png_messages.h"

namespace tavi {

class CTavi_SimulateDoc;
class ComPortClock;

inline constexpr uint16_t kStartFillColor = 0x001F; // blue
inline constexpr uint16_t kNoIndex = 0xFFFF;
inline constexpr uint8_t kNoSerialPort = 0xFF;

// Sizes a frame buffer; false when the memory cannot be had.
using FrameAllocator = std::function<bool(std::vector<uint8_t>& buffer, size_t bytes)>;
bool AllocateFrame(std::vector<uint8_t>& buffer, size_t bytes);

struct ViewOptions {
    Edition edition = Edition::English;
    Sleeper* sleeper = nullptr;                    // none: a real one
    std::span<const BodyClass> bodyClasses = BodyClassTable();
    std::unique_ptr<RandomSource> random;          // the block dissolve's; none: clock-seeded
    std::unique_ptr<SerialDevice> serialDevice;    // none: the termios device
    FrameAllocator allocateFrame = AllocateFrame;
    std::unique_ptr<Clock> clock;                  // none: the local clock
    std::unique_ptr<SerialIdentitySource> serialIdentity; // none: the device's own, from /sys
    ComPortClock* serialClock = nullptr;           // the port's waits; none: the steady clock
};

// The resource file's facts as the initial update takes them.
struct ModuleFacts {
    uint16_t width = 800;
    uint16_t height = 480;
    uint32_t stride = 0;
    bool touchEnabled = false;
    uint8_t resMode = 0;
    uint16_t startPage = kNoPage;
    bool fileLoaded = false;
    uint8_t screenPrintMode = 1;
};

class ViewContext {
    // Made before the references to them below.
    ThreadSleeper threadSleeper_;
    std::unique_ptr<Clock> clock_;

public:
    // Takes the random source and the clock out of the options.
    ViewContext(ViewHosts hosts, ViewOptions& options);

    // Initial update: the module's facts from the document's header (its
    // defaults without a document), then the frame buffer of that size with
    // the driver attached to it; false when the memory cannot be had.
    void TakeDocumentFacts();
    bool MakeFrameBuffer();

    // Shows the whole frame buffer; nothing while there is none.
    void PresentFrame(bool immediate = false);
    // A control's timer; refused for ids below 100, which are the view's own.
    void StartBodyTimer(uint16_t id, uint32_t periodMs);
    void StopBodyTimer(uint16_t id);

    ViewHosts hosts;
    Edition edition;
    Sleeper& sleeper;
    Clock& clock;
    std::span<const BodyClass> bodyClasses;
    FrameAllocator allocateFrame;

    // The document played, and the same when the view also polls its file
    // and writes the port status into it (see CTavi_SimulateView::SetDocument).
    const CTavi_SimulateDoc* doc = nullptr;
    CTavi_SimulateDoc* watchedDoc = nullptr;

    ModuleFacts module;
    std::vector<uint8_t> frame;
    ViewPngMessages pngMessages{hosts.dialogs}; // before the driver, which points at it
    CTavi_BackBMPDriver driver;
};

} // namespace tavi
