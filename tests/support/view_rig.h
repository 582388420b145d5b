#pragma once
// A simulation view over a resource file built in code: the file is written
// to a scratch folder and opened by a real document; the view runs with a
// recording host, a counting sleeper and the fake control table.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "display/color565.h"
#include "resource/document_host.h"
#include "resource/simulate_doc.h"
#include "simulator/simulate_view.h"
#include "tests/support/fake_body.h"
#include "tests/support/fake_view_host.h"
#include "tests/support/host_wake.h"
#include "tests/support/quiet_document_host.h"
#include "writers/tvr_writer.h"

namespace tavi::test {

// One frame-buffer pixel as stored: blue, green, red.
struct Pixel {
    uint8_t b = 0, g = 0, r = 0;
    bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Pixel& p);
constexpr Pixel Widened(uint16_t rgb565)
{
    Bgr c = Widen565(rgb565);
    return Pixel{c.b, c.g, c.r};
}

class ViewRig {
public:
    // Opens the writer's file when one is given, else keeps the empty document.
    explicit ViewRig(const TvrWriter* writer = nullptr, ViewOptions options = {});
    ~ViewRig();

    // Rewrites the file and opens it again (the view is not updated).
    bool Reopen(const TvrWriter& writer);

    bool opened = false;
    FakeViewHost host;
    FakeSleeper sleeper{&host};
    HostWake portListener{host}; // for a test that opens the view's port itself
    QuietDocumentHost docHost;
    CTavi_SimulateDoc doc;
    std::unique_ptr<CTavi_SimulateView> view;

    // A pixel of the view's frame buffer, y = 0 the top row.
    Pixel Px(uint32_t x, uint32_t y) const;

private:
    std::string folder_;
};

// Options with the fake control table (the default for a ViewRig).
ViewOptions FakeViewOptions();

// A page whose only element fills the given rectangle (element 0x84 colour, then 0x04).
std::vector<uint8_t> FillElement(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
std::vector<uint8_t> DrawModeElement(uint8_t width, uint16_t color);
TvrPage FilledPage(uint16_t color, uint16_t x1 = 0, uint16_t y1 = 0, uint16_t x2 = 799, uint16_t y2 = 479);
// An RGB565 item of one colour.
TvrItem SolidItem565(uint16_t width, uint16_t height, uint16_t color);


} // namespace tavi::test
