#pragma once
// A serial identity source for the presence watch's tests: the test says which
// device the watched path names at each moment (none: unplugged).

#include "platform/serial_identity.h"
#include "simulator/view_context.h"

#include <memory>
#include <optional>
#include <string>

namespace tavi::test {

struct FakeIdentities {
    std::optional<SerialIdentity> now;
};

class FakeIdentitySource final : public SerialIdentitySource {
public:
    explicit FakeIdentitySource(std::shared_ptr<FakeIdentities> state) : state_(std::move(state)) {}
    std::optional<SerialIdentity> Identify(const std::string&) const override { return state_->now; }

private:
    std::shared_ptr<FakeIdentities> state_;
};

inline ViewOptions WithIdentities(const std::shared_ptr<FakeIdentities>& state)
{
    ViewOptions options;
    options.serialIdentity = std::make_unique<FakeIdentitySource>(state);
    return options;
}

// A USB serial adapter as the kernel names it.
inline SerialIdentity Adapter(uint32_t minor, const char* serial)
{
    return {188, minor, false, "0403", "6001", serial};
}

} // namespace tavi::test
