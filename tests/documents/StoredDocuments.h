#pragma once
// Documents of every kind stored as their screens store them, in any state:
// for the tests that open them again from their lists.
#include <QString>

namespace doc {
struct DocKind;
}

namespace docfixture {
// A document of `kind` in `state` (doc::kPosted, kReversed, kDraft or
// kTemplate) with the fixture's names and one line in each of its lists: its
// number, or its name for a template; empty, with *why, when it could not be
// stored. The account lines name the expense account Z009 (杂费), made here
// when the store has none.
QString storedDocument(const doc::DocKind& kind, const QString& state, QString* why = nullptr);
}
