#pragma once
// Paging of long lists: one page of the joined, filtered, ordered result, and
// the count (with the list's totals) of exactly the same set. The order always
// ends with the key so that no row sits on two pages or none.
#include "data/AdoConn.h"
#include "data/Recordset.h"

#include <QString>
#include <QStringList>

struct PagedQuery {
    QString columns;     // "a.spid, a.ming, isnull(k.kucun,0) as kucun"
    QString from;        // "dian.shangpin a LEFT JOIN dian.kucun k ON k.userid=a.userid AND k.spid=a.spid"
    QString where;       // "a.userid=:userid AND ..." (the whole filter)
    QString orderBy;     // "a.bianhao" (the key is appended when missing)
    QString key;         // "a.spid"
    QString totals;      // extra aggregates for the count, "sum(k.kucun) as kucunj"
    // The count and totals read `countFrom` instead of `from` ("dian.shangpin a")
    // unless the filter or the totals name one of `outerAliases` ("k"): those
    // are every table `from` adds to it, each outer-joined on a unique key, so
    // dropping them neither adds nor removes a row.
    QString countFrom;
    QStringList outerAliases;
    QList<QPair<QString, QVariant>> binds;  // values of the filter's placeholders

    PagedQuery& bind(const QString& name, const QVariant& v)
    {
        binds.append({name, v});
        return *this;
    }

    Sql pageSql(int pageIndex, int pageSize) const;
    Sql countSql() const;  // first column "record_count", then the totals
    // The FROM of countSql(): `countFrom` when the filter and totals allow it.
    QString countingFrom() const;
    // The alias of `countFrom` ("a") when a page may pick its rows from that
    // one table first and join the rest of `from` to those rows alone: `from`
    // is `countFrom` followed by joins, and neither the filter nor `orderBy`
    // names one of `outerAliases`. Empty when the page must read the joins.
    QString pageTableAlias() const;
};

struct PageInfo {
    qint64 rows = 0;
    int pages = 0;
    int pageSize = 100;
    static PageInfo of(qint64 rows, int pageSize);
};

CRecordset fetchPage(AdoConnBase& conn, const PagedQuery& q, int pageIndex, int pageSize);
CRecordset fetchTotals(AdoConnBase& conn, const PagedQuery& q);
