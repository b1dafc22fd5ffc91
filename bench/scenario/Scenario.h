#pragma once
// A scenario: master data by name and a list of documents, posted one by one
// through the posting code of their kind as the document screen would post
// them (the same checks, refusals and transaction). The format is described
// in bench/README.md.
#include "data/AdoConn.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace scenario {

struct LineSpec {
    QString product;   // product name
    QString quantity;  // texts as typed; price or amount (amount gives the price)
    QString price;
    QString amount;
};

struct DocSpec {
    QString kind;  // "进货单", ...
    QString partner, warehouse, handler, member, memo;
    QString paid;  // empty: paid follows the payable, as on the screen
    QList<LineSpec> lines;
};

struct Scenario {
    QJsonObject master;
    QList<DocSpec> documents;
};

// Parses the JSON text; false with *error on a malformed file.
bool parse(const QByteArray& json, Scenario* out, QString* error);
QByteArray toJson(const Scenario& s);

// Creates the master data that does not exist yet (by name) through the
// master-data code: warehouses, suppliers, customers, employees, categories,
// products, members, opening stock, and opens the books when asked.
bool loadMaster(CAdoConn& conn, const QJsonObject& master, QString* error);

struct Outcome {
    QString number;   // posted
    QString refusal;  // the text the screen would show
    bool notBuilt = false;
    bool posted() const { return !number.isEmpty(); }
    // "JH-2026-12-14-001", "拒绝\t<text>" or "未实现\t<kind>".
    QString text(const DocSpec& d) const;
};

// Posts one document through its kind's session.
Outcome post(const DocSpec& d);

// A scenario of `documents` purchase receipts of 1 to 10 lines over a small
// store, reproducible from `seed`.
Scenario generate(int documents, quint32 seed);
}
