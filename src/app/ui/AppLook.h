#pragma once
// The ten looks of the main window, as palettes on the Fusion style; in every
// look the tips of all screens show blue text 200 ms after the mouse rests. The look
// in use is remembered as "ApplicationLook" in the workspace section of the
// settings file; a run that ends by closing the main window forgets it, so
// the next start uses the default look again.
#include <QString>

namespace applook {
enum Look {
    Office2000 = 32833,
    OfficeXP = 32834,
    Office2003 = 32835,
    WindowsXP = 32836,
    VisualStudio2005 = 32837,
    Office2007Blue = 32838,
    Office2007Black = 32839,
    Office2007Silver = 32840,
    Office2007Aqua = 32841,
    VisualStudio2008 = 32842,
};

// The stored look, or Office2007Blue when none (or an unknown one) is stored.
int stored();
// Applies `look` to the whole application and stores it. Disabled controls
// get faded colours of their own.
void apply(int look);
// Forgets the stored look (the workspace section goes with it).
void forget();
}
