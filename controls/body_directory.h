#pragma once
// BodyDirectory: what a control may ask of the view about the other
// controls, for a control that shows what another holds (a QR display that
// shows another's symbol). The view implements it and hands it to every
// control it builds (BodyContext::bodies); a control built without a view has
// none and finds nothing.

#include <cstdint>
#include <memory>
#include <span>

namespace tavi {

class CTavi_BodyGlo;

class BodyDirectory {
public:
    virtual ~BodyDirectory() = default;
    // The first control with that id over all pages; none.
    virtual CTavi_BodyGlo* FindBody(uint16_t id) = 0;
    // The controls of the shown page; empty while no page is shown.
    virtual std::span<const std::unique_ptr<CTavi_BodyGlo>> ShownPageBodies() const = 0;
};

} // namespace tavi
