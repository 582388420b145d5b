/*
 * Gives each panel request its PanelCommand. std::visit calls CodeOf: the template reads the
 * type's fixed kCode, and the overloads choose between two codes for NumberKeys, Select and UDisk.
 */
#include "simulator/panel_request.h"

namespace tavi {
namespace {

template <class Request>
PanelCommand CodeOf(const Request&)
{
    return Request::kCode;
}
PanelCommand CodeOf(const panel::NumberKeys& r)
{
    return r.on ? panel::NumberKeys::kOnCode : panel::NumberKeys::kOffCode;
}
PanelCommand CodeOf(const panel::Select& r)
{
    // An id of 0xFFFF gives Deselect (12), and any other id gives Select (11).
    return r.id == 0xFFFF ? panel::Select::kNoneCode : panel::Select::kCode;
}
PanelCommand CodeOf(const panel::UDisk& r)
{
    return r.lock ? panel::UDisk::kLockCode : panel::UDisk::kUnlockCode;
}

} // namespace

PanelCommand PanelCommandOf(const PanelRequest& request)
{
    return std::visit([](const auto& r) { return CodeOf(r); }, request);
}

} // namespace tavi
