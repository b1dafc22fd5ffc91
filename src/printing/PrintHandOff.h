#pragma once
// The print hand-off every printing screen uses:
//
//     PrintJob job;
//     job.key = "djjintui";                 // report key (`mulu`), also the print table
//     job.title = "进货单";
//     job.columns = {"djjtid", "bianhao", ...};
//     job.rows.append({"1", "JH001", ...});  // one row per line, every value as text
//     QString error;
//     if (!printhandoff::handOff(job, &error)) prompt::info(error);
//
// handOff makes sure the key has a style, refills the print table in one
// transaction, leaves the print parameters in theApp and opens a print view.
// The monthly curve sets job.table = "tjxstubiao" (its keys differ from the
// table) and job.tableFilled: it fills the table itself, before its choice.
#include "data/AdoConn.h"

#include <QList>
#include <QString>
#include <QStringList>

struct PrintJob {
    QString key;    // report key (`biao.mulu`)
    QString table;  // print table; empty means the key
    QString title;  // the print view's title
    QStringList columns;
    QList<QStringList> rows;
    QString right;  // the function that owns the print, whose right its styles need; empty: the title
    // The caller has filled the print table: prepare leaves it as it stands
    // and columns and rows go unused.
    bool tableFilled = false;

    QString printTable() const { return table.isEmpty() ? key : table; }
    QString ownerRight() const { return right.isEmpty() ? title : right; }
};

namespace printhandoff {
// Creates the print table (text columns) or adds the columns it lacks, then
// replaces its rows with `rows`; all or nothing.
bool fillTable(CAdoConnPrint& conn, const QString& table, const QStringList& columns,
               const QList<QStringList>& rows, QString* error);
// Style row, print table (unless already filled) and shipped templates,
// without opening a view.
bool prepare(CAdoConnPrint& conn, const PrintJob& job, QString* error);
// prepare, then the print parameters and CMirlApp::OpenPrintView.
bool handOff(const PrintJob& job, QString* error);
}
