/*
 * Makes icons from the XPM image data compiled in from res/, building a new QIcon on every call.
 */
#include "app/app_icons.h"

#include <QPixmap>

#include "res/tavi-simulate-32.xpm"
#include "res/toolbar-comm.xpm"
#include "res/toolbar-open.xpm"

namespace tavi {

QIcon ProgramIcon()
{
    return QIcon(QPixmap(tavi_simulate_32_xpm));
}

QIcon OpenFileIcon()
{
    return QIcon(QPixmap(toolbar_open_xpm));
}

QIcon CommDataViewIcon()
{
    return QIcon(QPixmap(toolbar_comm_xpm));
}

} // namespace tavi
