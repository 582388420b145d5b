// The control classes of this program: one line per class, each naming the
// descriptor its folder defines (controls/<name>/<name>.h).

#include <vector>

#include "controls/body_class.h"
#include "controls/date_display/date_display.h"
#include "controls/time_display/time_display.h"
#include "controls/progress_bar/progress_bar.h"
#include "controls/slider/slider.h"
#include "controls/picture_button/picture_button.h"
#include "controls/touch_area/touch_area.h"
#include "controls/number_box/number_box.h"
#include "controls/dial/dial.h"
#include "controls/qr_display/qr_display.h"
#include "controls/string_box/string_box.h"
#include "controls/animation/animation.h"
#include "controls/waveform/waveform.h"
#include "controls/drop_down_list/drop_down_list.h"

namespace tavi {

std::span<const BodyClass> BodyClassTable()
{
    static const std::vector<BodyClass> kClasses = {
        // One line per control class, e.g. ProgressBarClass(),
        TimeDisplayClass(),
        DateDisplayClass(),
        ProgressBarClass(),
        SliderClass(),
        TouchAreaClass(),
        PictureButtonClass(),
        NumberBoxClass(),
        DialClass(),
        QrDisplayClass(),
        StringBoxClass(),
        AnimationClass(),
        WaveFormClass(),
        DropDownListClass(),
    };
    return kClasses;
}

bool IsBodyType(uint8_t type)
{
    for (const BodyClass& c : BodyClassTable())
        if (c.type == type)
            return true;
    return false;
}

} // namespace tavi
