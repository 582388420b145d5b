#pragma once
// How the program's dialogs and message boxes sit on the screen: a frame
// with the title and the close button only (no minimise or maximise), wide
// enough for the whole title, and centred on the window they belong to (Qt
// centres a dialog on its parent window) or, before the main window is
// shown, as at start-up, on the screen.

class QDialog;
class QString;
class QWidget;

namespace tavi {

// The width a dialog needs for its title in the window manager's title bar:
// the text in a bold title font and room for the icon and the close button.
int DialogTitleWidth(const QString& title);

// Gives the dialog the dialog buttons only and makes it at least as wide as
// its title needs; message boxes included. Run before the dialog is shown.
void FitDialogFrame(QDialog& dialog);

// The parent for a dialog of this window: the window while it is shown, else
// none, so that the dialog comes up in the middle of the screen.
QWidget* DialogParent(QWidget* window);

} // namespace tavi
