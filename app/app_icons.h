#pragma once
// The program's icon and the toolbar's pictures.

#include <QIcon>

namespace tavi {

QIcon ProgramIcon();
QIcon OpenFileIcon();
QIcon CommDataViewIcon();

} // namespace tavi
