#pragma once
// A scenario: master data by name and a list of document entries, each run
// headless through the code its screen or list command runs: a document
// posted, saved as a draft or a template, a draft or a template posted, a
// posted document reversed, by the administrator or by a named employee with
// that employee's rights. The format is described in bench/README.md.
#include "data/AdoConn.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace scenario {

// One grid line: a product line names its product, an account line its
// account (code or name). Cells are texts as typed; empty: not typed.
struct LineSpec {
    QString product, account;
    QString quantity, counted, price, discount, amount, note;
};

// What an entry does with its document.
inline const QString kPost = QStringLiteral("post");
inline const QString kDraft = QStringLiteral("draft");
inline const QString kTemplate = QStringLiteral("template");
inline const QString kPostDraft = QStringLiteral("postDraft");
inline const QString kPostTemplate = QStringLiteral("postTemplate");
inline const QString kReverse = QStringLiteral("reverse");

// The header fields an entry may type, by their key in the file.
inline const QStringList kHeaderKeys{QStringLiteral("partner"),   QStringLiteral("handler"),   QStringLiteral("warehouse"),
                                     QStringLiteral("warehouse2"), QStringLiteral("store"),    QStringLiteral("member"),
                                     QStringLiteral("payMethod"), QStringLiteral("memo"),      QStringLiteral("payable"),
                                     QStringLiteral("paid"),      QStringLiteral("tendered"), QStringLiteral("cardAmount"),
                                     QStringLiteral("directPost"), QStringLiteral("cash"),     QStringLiteral("credited"),
                                     QStringLiteral("sale")};

struct DocSpec {
    QString action = kPost;  // one of the actions above
    QString kind;            // "进货单", ...; found from the stored rows when an entry names a stored document
    QString as;              // employee name; empty: the runner's own sign-in
    QString number;          // typed over the proposed one, or the document acted on ("@N": that of entry N)
    QString name;            // template name
    QMap<QString, QString> header;  // kHeaderKeys that the entry types (an empty text clears the field)
    QStringList yes;         // questions answered "yes"; every other is answered "no"
    QList<LineSpec> lines;   // the first grid
    QList<LineSpec> lines2;  // the second grid (the exchange's goods given out)
};

struct Scenario {
    QJsonObject master;
    QList<DocSpec> documents;
};

// A field of the file as typed: a number reads as its text.
QString textOf(const QJsonObject& o, const QString& key);

// Parses the JSON text; false with *error on a malformed file.
bool parse(const QByteArray& json, Scenario* out, QString* error);
QByteArray toJson(const Scenario& s);

// Creates the master data that does not exist yet (by name) through the
// master-data code: payment methods, warehouses, stores, suppliers, customers, employees
// (with their rights), categories, products, members, opening stock, and
// opens the books when asked.
bool loadMaster(CAdoConn& conn, const QJsonObject& master, QString* error);

// A scenario of `documents` purchase receipts of 1 to 10 lines over a small
// store, reproducible from `seed`.
Scenario generate(int documents, quint32 seed);
// A scenario of `sales` counter sales of 1 to 5 lines, a third of them to a
// member, at a store of its own (二店, its warehouse, cashiers, members and
// products, each with stock for a long run of sales), reproducible from
// `seed`: another store posting beside the one measured.
Scenario generateCounterSales(int sales, quint32 seed);
}
