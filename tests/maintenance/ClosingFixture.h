#pragma once
// The store a closing or an initialisation starts from (account 1, seeded
// by the document fixture, books open): an account with an opening amount
// and ledger rows, stock in one warehouse, a partner's balance, a template,
// an order and a draft each with a line, counters, journal and movement
// rows, a top-up and an employee's performance.
#include <QString>
#include <QStringList>

namespace closingfixture {
struct Ids {
    qint64 kmid = 0, partner = 0;
};
// Seeds the document fixture's store and adds the rows above.
Ids seed();
// The archive files in the archive folder.
QStringList archiveFiles();
// First column of the first row of `sql` on the archive file `file`.
QVariant inArchive(const QString& file, const QString& sql);
}
