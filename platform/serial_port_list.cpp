#include "platform/serial_port_list.h"

#include "platform/sysfs_usb.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

namespace tavi {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFirstKinds[] = {"ttyS", "ttyUSB", "ttyACM"};

struct Port {
    std::string name; // "ttyUSB0"
    SerialPortEntry entry;
    fs::path node;    // the device node, links resolved, to match the by-id links
};

// "ttyUSB12" sorts as kind "ttyUSB", number 12; the known kinds come first.
struct SortKey {
    size_t kindRank;
    std::string kind;
    uint64_t number;
    std::string name;
    auto operator<=>(const SortKey&) const = default;
};

SortKey KeyOf(const std::string& name)
{
    size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    std::string kind = name.substr(0, digits);
    const size_t rank = size_t(std::find(std::begin(kFirstKinds), std::end(kFirstKinds), kind) - std::begin(kFirstKinds));
    uint64_t number = std::numeric_limits<uint64_t>::max();
    if (digits < name.size() && name.size() - digits < 19)
        number = std::stoull(name.substr(digits));
    return {rank, std::move(kind), number, name};
}

// Calls visit for each entry of the folder; an unreadable folder has none.
template <typename Visit>
void ForEachEntry(const fs::path& folder, Visit visit)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        visit(it->path());
}

std::optional<long> ReadNumber(const fs::path& file)
{
    std::ifstream in(file);
    long value = 0;
    if (!(in >> value))
        return std::nullopt;
    return value;
}

// A driver is bound to the tty's device. A port of the serial core shows its
// UART type, 0 when no UART answered (the ports a PC kernel makes for every
// possible legacy address).
bool HasHardwareBehind(const fs::path& ttyFolder)
{
    std::error_code ec;
    if (!fs::exists(ttyFolder / "device" / "driver", ec))
        return false;
    const fs::path type = ttyFolder / "type";
    if (!fs::exists(type, ec))
        return true;
    std::optional<long> value = ReadNumber(type);
    return value && *value != 0;
}

std::vector<Port> PortsWithHardware(const SerialPortRoots& roots)
{
    std::vector<Port> ports;
    ForEachEntry(fs::path(roots.sys) / "class" / "tty", [&](const fs::path& tty) {
        const std::string name = tty.filename().string();
        const fs::path node = fs::path(roots.dev) / name;
        std::error_code ec;
        if (!fs::exists(node, ec) || !HasHardwareBehind(tty))
            return;
        std::optional<UsbDeviceFacts> usb = UsbDeviceAbove(tty / "device");
        ports.push_back({name, {node.string(), usb ? UsbDeviceDescription(*usb) : std::string()},
                         fs::canonical(node, ec)});
    });
    std::sort(ports.begin(), ports.end(), [](const Port& a, const Port& b) { return KeyOf(a.name) < KeyOf(b.name); });
    return ports;
}

// The by-id links that lead to this node, by name.
std::vector<std::string> StableNames(const fs::path& byId, const fs::path& node)
{
    std::vector<std::string> names;
    if (node.empty())
        return names;
    ForEachEntry(byId, [&](const fs::path& link) {
        std::error_code ec;
        if (fs::canonical(link, ec) == node && !ec)
            names.push_back(link.string());
    });
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::vector<SerialPortEntry> ListSerialPorts(const SerialPortRoots& roots)
{
    const fs::path byId = fs::path(roots.dev) / "serial" / "by-id";
    std::vector<SerialPortEntry> entries;
    for (const Port& port : PortsWithHardware(roots)) {
        entries.push_back(port.entry);
        for (std::string& stable : StableNames(byId, port.node))
            entries.push_back({std::move(stable), port.entry.description});
    }
    return entries;
}

} // namespace tavi
