#pragma once
// Adds one row of an account to a store table, the way the fixtures of the
// picker and search tests fill their data; returns its key (0 on failure).
#include "data/AdoConn.h"

#include <QDebug>
#include <QVariantMap>

namespace testrows {
inline qint64 add(const QString& table, QVariantMap v, const QString& key, int account = 1)
{
    CAdoConn conn;
    conn.setUserId(QString::number(account));
    v.insert("userid", account);
    const qint64 id = conn.Insert("dian." + table, v, key);
    if (id <= 0)
        qWarning() << conn.lastError();
    return id;
}
}
