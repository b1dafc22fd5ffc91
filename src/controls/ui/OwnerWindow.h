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

// From now on every dialog the program shows without a place of its own
// stands over the middle of its owner's window. Qt centres a dialog over its
// parent's window, but a screen still being built (one that asks for its
// period before it is added to the main window) is a hidden window of its
// own at the desktop's corner, and a dialog without a parent would stand in
// the middle of the desktop: those go over ownerWindow() instead.
void centreDialogsOnOwners();
