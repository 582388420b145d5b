// UART debugging: the real module's reports (0xEB) mirrored on the simulated
// screen, so that it follows what the module shows. The report's own type
// byte says what happened; the page actions see the mirrored reports, which
// are never sent on (the line goes to the module).

#include "simulator/serial_connection.h"

namespace tavi {
namespace {

constexpr uint8_t kTouchAreaReport = 0x20;
constexpr uint8_t kButtonReport = 0x21;
constexpr uint8_t kNumberBoxReport = 0x22;
constexpr uint8_t kStringBoxReport = 0x23;
constexpr uint8_t kDropDownReport = 0x25;
constexpr uint8_t kPageReport = 0xFF;

} // namespace

// data: id u16, type u8, then the report's four bytes.
void SerialConnection::MirrorModuleReport(std::span<const uint8_t> data)
{
    ByteReader r(data);
    uint16_t id = r.U16BeAt(0);
    uint8_t type = r.U8At(2);
    CTavi_BodyGlo* body = pages_.FindBody(id);
    switch (type) {
    case kTouchAreaReport:
        if (body) {
            reports_.QueueReport(type, id, r.U8At(3), 0, 0, 0, body->ReportToMcu);
            reports_.FollowUp(kNoBody);
        }
        break;
    case kButtonReport:
        if (body && body->Type == type)
            MirrorButtonReport(*body, r.U8At(3), r.U8At(4));
        break;
    case kNumberBoxReport:
    case kDropDownReport: SetBodyData(data, true); break;
    case kStringBoxReport: {
        // The report carries no text: the module's answer to a read brings it.
        const std::array<uint8_t, 2> read{uint8_t(id >> 8), uint8_t(id)};
        comPort_.WritePacket(kCmdReadValue, read);
        break;
    }
    case kPageReport:
        pages_.GuiSwitch(r.U16BeAt(3));
        ctx_.PresentFrame();
        break;
    default: break;
    }
}

void SerialConnection::MirrorButtonReport(CTavi_BodyGlo& body, uint8_t code, uint8_t state)
{
    body.ApplyOp(kOpSet, BodyValue::Integer(state));
    reports_.QueueReport(kButtonReport, body.BodyID, code, state, 0, 0, body.ReportToMcu);
    reports_.FollowUp(kNoBody);
}

} // namespace tavi
