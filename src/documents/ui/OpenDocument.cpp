/*
 * Turns a document kind into the command that opens its screen and runs it. The request travels
 * through two fields of theApp, which are filled just before the command and emptied right after.
 */
#include "documents/ui/OpenDocument.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/ScreenRegistry.h"
#include "documents/DocKind.h"

namespace docopen {

QString commandOf(const QString& kind)
{
    const doc::DocKind* k = doc::kindByName(kind);
    if (!k || k->screen.isEmpty())
        return {};
    // The first command whose target equals the kind's screen wins; commands that open nothing
    // have a null target and are skipped.
    for (const commands::Command& c : commands::all())
        if (c.opens && k->screen == QLatin1String(c.opens))
            return QString::fromLatin1(c.id);
    return {};
}

bool openDocument(const QString& kind, const QString& mode, const QString& numberOrName)
{
    const QString id = commandOf(kind);
    if (id.isEmpty())
        return false;
    theApp.m_strOpenMode = mode;
    theApp.m_strOpenBianhao = numberOrName;
    const bool opened = ScreenRegistry::open(id);
    // Taken, refused or not available: no request is left behind for another screen.
    theApp.m_strOpenMode.clear();
    theApp.m_strOpenBianhao.clear();
    return opened;
}
}
