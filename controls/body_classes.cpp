// The control classes of this program: one line per class, each naming the
// descriptor its folder defines (controls/<name>/<name>.h).

#include <vector>

#include "controls/body_class.h"
#include "controls/string_box/string_box.h"

namespace tavi {

std::span<const BodyClass> BodyClassTable()
{
    static const std::vector<BodyClass> kClasses = {
        // One line per control class, e.g. ProgressBarClass(),
        StringBoxClass(),
    };
    return kClasses;
}

} // namespace tavi
