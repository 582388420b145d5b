// UART debugging: the real module's reports (0xEB) mirrored on the simulated
// screen, so that it follows what the module shows. The report's own type
// byte says what happened: a page switch is the mirror's own, and what a
// control type's report does is its class's (BodyClass::mirroredReport). The
// page actions see the mirrored reports, which are never sent on (the line
// goes to the module).

#include "simulator/serial_connection.h"

namespace tavi {
namespace {

constexpr uint8_t kPageReport = 0xFF;

} // namespace

// data: id u16, type u8, then the report's four bytes.
void SerialConnection::MirrorModuleReport(std::span<const uint8_t> data)
{
    ByteReader r(data);
    uint16_t id = r.U16BeAt(0);
    uint8_t type = r.U8At(2);
    if (type == kPageReport) {
        pages_.GuiSwitch(r.U16BeAt(3));
        ctx_.PresentFrame();
        return;
    }
    const BodyClass* bodyClass = FindBodyClass(ctx_.bodyClasses, type);
    CTavi_BodyGlo* body = pages_.FindBody(id);
    switch (bodyClass ? bodyClass->mirroredReport : MirroredReport::None) {
    case MirroredReport::None: break;
    case MirroredReport::Relayed:
        if (body)
            RelayMirroredReport(*body, type, r.U8At(3), 0);
        break;
    case MirroredReport::StateSet:
        if (body && body->Type == type) {
            body->ApplyOp(kOpSet, BodyValue::Integer(r.U8At(4)));
            RelayMirroredReport(*body, type, r.U8At(3), r.U8At(4));
        }
        break;
    case MirroredReport::ValueWritten: SetBodyData(data, true); break;
    case MirroredReport::ValueAsked: {
        // The report carries no value: the module's answer to a read brings it.
        const std::array<uint8_t, 2> read{uint8_t(id >> 8), uint8_t(id)};
        comPort_.WritePacket(kCmdReadValue, read);
        break;
    }
    }
}

void SerialConnection::RelayMirroredReport(const CTavi_BodyGlo& body, uint8_t type, uint8_t code, uint8_t state)
{
    reports_.QueueReport(type, body.BodyID, code, state, 0, 0, body.ReportToMcu);
    reports_.FollowUp(kNoBody);
}

} // namespace tavi
