#pragma once
// What one document kind adds to the shared session: its required fields,
// the columns of its line rows, and the stock effect of a posted line.
// A kind's file implements only these; numbering, drafts, templates,
// browsing, posting steps and the print hand-off are shared.
#include "data/AdoConn.h"
#include "data/Recordset.h"
#include "data/Sql.h"
#include "documents/DocKind.h"
#include "documents/Document.h"

#include <QVariantMap>

namespace doc {

class DocumentSession;

struct Refusal {
    QString text;
    Field field = Field::None;
    QString caption = QStringLiteral("提示信息");
    bool refused() const { return !text.isEmpty(); }
};

class KindBehaviour {
public:
    virtual ~KindBehaviour() = default;

    // Empty header fields, in the kind's order (names are resolved afterwards).
    virtual Refusal checkRequired(const DocumentSession& s) const = 0;
    // Checks that come after the line checks (amounts and the like).
    virtual Refusal checkAmounts(const DocumentSession&) const { return {}; }
    // Extra columns of a line row besides the shared ones.
    virtual QVariantMap lineColumns(const DocumentSession&, const Line&) const { return {}; }
    // The stock effect of one posted line (movement row included).
    virtual bool postLine(DocumentSession& s, const Line& line, QString* error) = 0;
    // The price a new line starts with.
    virtual double lastPrice(DocumentSession& s, qint64 spid) = 0;
    // Header values a kind keeps on its line rows (amounts and the like).
    virtual void headerFromRow(DocumentSession&, const CRecordset&) {}
    // The document's print rows, read by number: one row per line whose
    // column names are the print table's columns.
    virtual Sql printQuery(const DocumentSession& s, const QString& number) const = 0;
    // Whether the partner field takes part (partner kinds).
    virtual bool hasPartner() const { return true; }
    // Journal amounts: booked (jine) and cash (jine2).
    virtual QString journalAmount(const DocumentSession& s) const;
    virtual QString journalCash(const DocumentSession& s) const;
};
}
