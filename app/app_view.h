#pragma once
// What the main window needs of the simulation view. The view itself lives
// below the app; an adapter implements this, the tests fake it.

#include <array>
#include <cstdint>

#include "app/command_ids.h"
#include "simulator/panel_request.h"

namespace tavi {

// The module's frame buffer as the view keeps it: 24-bit B-G-R pixels, rows
// bottom-up (the first row in memory is the bottom of the screen), each row
// padded to a multiple of 4 bytes.
struct FrameBufferRef {
    const uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int64_t stride = 0;  // bytes per row

    bool empty() const { return bits == nullptr || width <= 0 || height <= 0; }
};

struct CommandState {
    bool enabled = false;
    bool checked = false;
};

class AppView {
public:
    virtual ~AppView() = default;

    // Rebuilds the simulated screen from the document.
    virtual void OnInitialUpdate() = 0;
    // A control-panel request, handled before this returns; the view's answer.
    virtual PanelAnswer OnPanelCmd(const PanelRequest& request) = 0;
    // The view's own menu commands (modes, serial port); false when not its command.
    virtual bool OnCommand(CommandId id) = 0;
    // Enable and tick state of a view command; disabled when the view does not handle it.
    virtual CommandState QueryCommand(CommandId id) const = 0;
    // The frame buffer to present; empty while there is nothing to show.
    virtual FrameBufferRef Frame() const = 0;

    // The left mouse button on the module's screen, in module pixels; a
    // point may lie off the screen (the area keeps the mouse while its button
    // is down). The simulated module's touch screen.
    virtual void OnLButtonDown(int32_t x, int32_t y) { (void)x, (void)y; }
    virtual void OnMouseMove(int32_t x, int32_t y) { (void)x, (void)y; }
    virtual void OnLButtonUp(int32_t x, int32_t y) { (void)x, (void)y; }
    // A PC key that stands for a module key (controls/module_keys.h).
    virtual void OnModuleKey(uint8_t key) { (void)key; }
};

} // namespace tavi
