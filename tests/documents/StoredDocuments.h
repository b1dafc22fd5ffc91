#pragma once
// Documents of every kind stored as their screens store them, in any state:
// for the tests that open them again from their lists.
#include "documents/KindBehaviour.h"

#include <QString>

namespace doc {
struct DocKind;
}

namespace docfixture {
// What a kind's screen fills in, on whatever its tables have: a partner,
// warehouses and a store where its tables hold them, no checks, and a
// posting that writes the document's rows and nothing of stock or money.
class TableKind : public doc::KindBehaviour {
public:
    explicit TableKind(const doc::DocKind& k) : m_kind(k) {}
    const doc::DocKind& m_kind;

    bool anyTableHas(const char* column) const;
    doc::Refusal checkRequired(const doc::DocumentSession&) const override { return {}; }
    bool hasPartner() const override { return anyTableHas("dwid"); }
    bool hasWarehouse() const override { return anyTableHas("ckid") || anyTableHas("ckid1"); }
    bool hasWarehouse2() const override { return anyTableHas("ckid2"); }
    bool hasStore() const override { return anyTableHas("did"); }
    doc::Refusal checkLine(const doc::DocumentSession&, const doc::Line&, int, int) const override { return {}; }
    double payableFromLines(const doc::DocumentSession& s) const override;
    bool postLine(doc::Posting&, const doc::Line&, int, QString*) override { return true; }
};

// A document of `kind` in `state` (doc::kPosted, kReversed, kDraft or
// kTemplate) with the fixture's names and one line in each of its lists: its
// number, or its name for a template; empty, with *why, when it could not be
// stored. The account lines name the expense account Z009 (杂费), made here
// when the store has none.
QString storedDocument(const doc::DocKind& kind, const QString& state, QString* why = nullptr);
}
