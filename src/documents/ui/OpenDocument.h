#pragma once
// Opens a stored document in its kind's screen: the open request (mode and
// number or template name) goes into theApp, then the kind's command runs
// with its own right test. A view takes the request as it is created; a
// modal kind (retail sale and return, top-up) registers its command with
// ScreenRegistry::registerDialog, takes the request into its own members
// when it starts and has run by the time this returns. A kind without a
// screen opens nothing.
#include <QString>

namespace docopen {
// The command id of a kind's screen; empty when none.
QString commandOf(const QString& kind);
bool openDocument(const QString& kind, const QString& mode, const QString& numberOrName);
}
