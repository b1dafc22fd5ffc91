#pragma once
// Window tests of the master-data screens: runs a step on the next record
// dialog that opens modally, and closes it should the step leave it open, so
// that a failed check never hangs the test.
#include "PartnerFixture.h"
#include "app/ui/ScreenRegistry.h"
#include "support/UiHelpers.h"

namespace screenfixture {

using uitest::openDialog;
using uitest::whenOpen;

// Opens the command `id`; true when it showed no modal window (one that
// does show is closed at once).
inline bool opensNothing(const char* id)
{
    return uitest::showsNoModal([id] { ScreenRegistry::open(QString::fromLatin1(id)); });
}

}  // namespace screenfixture
