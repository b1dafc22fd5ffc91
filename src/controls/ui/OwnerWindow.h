#pragma once
// The window a message box or wait box belongs to, and on which it is
// centred: the active window; without one (a window manager that has not
// handed out the focus yet, a screen still being built) the dialog in front
// or the program's main window. Wait boxes are never owners.
class QWidget;

QWidget* ownerWindow();

// Moves a dialog that is about to be shown over the middle of its owner's
// window, or of ownerWindow() when its owner is not on the screen yet.
void centreOnOwner(QWidget* dialog);
