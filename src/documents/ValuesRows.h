#pragma once
// Statements that carry many rows in one VALUES list, bound as parameters.
#include "data/AdoConn.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace sqlrows {

// Runs `write` on parts of `rows` small enough for one statement's
// parameters (both engines cap them), in their order.
bool inParts(const CAdoConn& conn, const QList<QVariantList>& rows, int columns,
             const std::function<bool(const QList<QVariantList>&)>& write);

// A VALUES list of typed rows, bound on `sql`: each row's values in the
// given SQL types (PostgreSQL does not guess the types of bare parameters).
QString valuesRows(Sql& sql, const QStringList& types, const QList<QVariantList>& rows);

// Runs `statement`, whose VALUES list stands at %1, on `rows` in parts,
// each row's values in the given SQL types.
bool writeRows(CAdoConn& conn, const QList<QVariantList>& rows, const QStringList& types, const QString& statement);
// The statements writeRows runs (none for no rows), for a StatementBatch.
QList<Sql> rowStatements(const CAdoConn& conn, const QList<QVariantList>& rows, const QStringList& types,
                         const QString& statement);

}
