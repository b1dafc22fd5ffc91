#pragma once
// Fills one account of a store database with a store of a given size, for
// benchmarks and scenario runs: a two-level category tree, products,
// warehouses, suppliers, customers, employees, members, opening stock, the
// books opened, and optionally a history of posted purchase receipts (journal
// rows with their lines and movement rows) whose stock and partner balances
// agree with the stock tables.
//
// Rows go in set-based (INSERT ... SELECT over a number series) in large
// transactions; categories and the opening of the books go through the
// master-data code. The account must hold no products yet.
#include "data/AdoConn.h"

#include <QString>
#include <QVariantMap>
#include <functional>

namespace storegen {

struct Sizes {
    qint64 products = 1000;
    int topCategories = 20;
    int subCategories = 10;  // under each top-level category
    int warehouses = 3;
    int suppliers = 100;
    int customers = 100;
    int employees = 10;
    qint64 members = 1000;
    qint64 documents = 0;  // posted purchase receipts of the history (journal rows)
    qint64 movements = 0;  // their lines (movement rows); at least one per document
    int stepSeconds = 60;  // between two documents of the history, which ends a step before now
};

// Names the generator gives, so that callers can refer to them.
QString warehouseName(int i);  // 0 is "总仓"
QString supplierName(int i);
QString customerName(int i);
QString employeeName(int i);
QString productName(qint64 i);  // i from 1

// Runs `text`, an INSERT holding "%WITH" and "%FROM", over a number series
// i = 1..n in chunks, all in one transaction.
bool bulkInsert(CAdoConn& conn, qint64 n, const QString& text, const QVariantMap& binds, QString* error);

// Creates the tables when missing and acts as the administrator of account
// theApp.m_strUserId (1 when empty), as the generator and the runner need.
bool prepare(CAdoConn& conn, QString* error);

// Builds the store in the account of `conn` (its userid). `progress` gets one
// line per step. False with *error on failure.
bool generate(CAdoConn& conn, const Sizes& sizes, QString* error,
              const std::function<void(const QString&)>& progress = {});

// The same, unless the account already holds a store of these products and
// documents (kept in a folder or on a server between benchmark runs), which
// is then used as it is; *reused tells which. A store of other sizes is an
// error.
bool generateOnce(CAdoConn& conn, const Sizes& sizes, bool* reused, QString* error,
                  const std::function<void(const QString&)>& progress = {});

// Header rows of orders of `kind` ("进货订单") added to the account until it
// holds `count` of that kind: one a minute up to now, partners, warehouses
// and handlers of the store in turn, every tenth completed.
bool orders(CAdoConn& conn, const QString& kind, qint64 count, QString* error);
}
