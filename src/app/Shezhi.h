#pragma once
// The option switches of the signed-in account (table shezhi): one row per
// group (`lei`) and option (`ming`), on when `canshu` is 1. The rows come
// from the settings template at first run; a missing row reads as off and
// cannot be switched on, as the settings dialog lists existing rows only.
#include "data/AdoConn.h"

#include <QList>
#include <QString>

struct ShezhiSwitch {
    QString lei;
    QString ming;
    bool on = false;
};

class Shezhi {
public:
    // Uses the application's store connection unless one is given.
    Shezhi();
    explicit Shezhi(CAdoConn& conn) : m_conn(&conn) {}

    bool isOn(const QString& lei, const QString& ming);
    // canshu of the row, or `def` when the account has no such row.
    int value(const QString& lei, const QString& ming, int def);
    // The rows of one group in their fixed order (sid).
    QList<ShezhiSwitch> group(const QString& lei);

    bool set(const QString& lei, const QString& ming, bool on, QString* error = nullptr);
    // Several switches in one transaction: all are written or none.
    bool set(const QList<ShezhiSwitch>& switches, QString* error = nullptr);

    // The template's default of an option, -1 when the template lacks it.
    static int templateDefault(const QString& lei, const QString& ming);

private:
    CAdoConn* m_conn;
};
