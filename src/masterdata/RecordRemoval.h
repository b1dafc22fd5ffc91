#pragma once
// The deletion of master records: the use tests over the tables that may
// still name a record and its deletes run in one unit, so that a document
// written meanwhile cannot slip between the test and the delete.
//
//     removal::Plan p;
//     p.uses = {{"djxshuan", "dwid=:id"}, {"caogao", "dwid=:id"}};
//     p.deletes = {"DELETE FROM dian.danwei WHERE dwid=:id AND userid=:userid"};
//     p.binds = {{"id", dwid}};
//     removal::run(conn, {p}, kPartnerInUse, QStringLiteral("删除单位"));
#include "data/AdoConn.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace removal {

struct UseTest {
    QString table;      // of schema dian
    QString condition;  // with the plan's placeholders, "(ygid1=:id OR ygid2=:id)"
};

struct Plan {
    QList<UseTest> uses;
    QStringList deletes;  // complete statements on the account's tables, in order
    QList<QPair<QString, QVariant>> binds;
    // A test of its own inside the unit, after the use tests (a record in
    // use is refused as in use, whatever else holds it): the refusal text,
    // or empty to go on. A test that must come first (a default record)
    // belongs before run().
    std::function<QString(CAdoConn&)> refusal;
};

// Whether any use test finds a row of the account.
bool inUse(CAdoConn& conn, const Plan& plan);

// Runs every plan in one unit (use tests, refusal, deletes) and writes one
// log row. A plan in use refuses the whole delete with `inUseText`. The
// refusal or the database error is shown with the caption "报错信息".
bool run(CAdoConn& conn, const QList<Plan>& plans, const QString& inUseText, const QString& logText);

}  // namespace removal
