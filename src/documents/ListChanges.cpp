/*
 * Maps a document's kind and state to the list that shows it, and emits changed() for that list
 * through UnitOfWork::afterCommit().
 */
#include "documents/ListChanges.h"
#include "data/UnitOfWork.h"
#include "documents/DocKind.h"

namespace doc {

ListChanges& ListChanges::instance()
{
    static ListChanges changes;
    return changes;
}

void announce(const AdoConnBase& conn, Listed what)
{
    UnitOfWork::afterCommit(conn, QStringLiteral("listed:%1").arg(int(what)),
                            [what] { Q_EMIT ListChanges::instance().changed(what); });
}

std::optional<Listed> listedIn(const DocKind& kind, const QString& state)
{
    // State is tested before kind, so a draft of a journal kind counts under Drafts, not Journal.
    // A kind with neither journal nor rewritable gives no list, and nothing is announced.
    if (state == kDraft)
        return Listed::Drafts;
    if (state == kTemplate)
        return Listed::Templates;
    if (state == kUnsettled)
        return Listed::Unsettled;
    if (kind.journal)
        return Listed::Journal;
    // Orders are the kinds saved again while open, with no journal row.
    if (kind.rewritable)
        return Listed::Orders;
    return std::nullopt;
}

void announce(const AdoConnBase& conn, const DocKind& kind, const QString& state)
{
    if (const std::optional<Listed> l = listedIn(kind, state))
        announce(conn, *l);
}
}
