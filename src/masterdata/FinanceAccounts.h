#pragma once
// Income and expense accounts (dian.kemu, lei '收入' or '支出') with their
// opening row in dian.qckemu. Code and name are unique across both kinds.
// A default account (moren 1) keeps its code and property and is never
// deleted; a code already booked in the ledger or on a payment line keeps
// its code too, so that no ledger row loses its account.
#include "data/AdoConn.h"
#include <QString>
#include <QStringList>
#include <optional>

struct FinanceAccount {
    qint64 kmid = 0;
    QString lei;  // "收入" or "支出"
    QString bianhao, kemu, beizhu, shuxing;
    bool moren = false;
};

namespace financeaccounts {
// The rights function of the kind: "收入科目" or "支出科目".
QString functionOf(const QString& lei);
// The properties offered for the kind; the first is the default.
QStringList properties(const QString& lei);

bool mayOpen(CAdoConn& conn, const QString& lei, qint64 kmid);
// Whether the code and property may still be changed on the form.
bool codeLocked(CAdoConn& conn, const FinanceAccount& a);
// The field a refusal is about, where the form puts the focus.
enum class Field { None, Name, Code };
// Adds (a.kmid == 0) or edits. False after a refusal or failure (shown);
// *refusedAt then names the field to correct, if any. A property that is
// none of the kind's is the first one on a new account, empty on an edit.
bool save(CAdoConn& conn, FinanceAccount& a, Field* refusedAt = nullptr);
std::optional<FinanceAccount> load(CAdoConn& conn, qint64 kmid);
bool remove(CAdoConn& conn, const QString& lei, qint64 kmid);
}
