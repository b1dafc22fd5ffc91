#pragma once
// Member records (dian.hy) and card types by name (dian.hylei). Statements
// run on the caller's connection and join the caller's unit of work.
#include "data/AdoConn.h"

#include <QString>
#include <optional>

namespace members {

// "否" marks a valid card, "是" a void one.
inline const QString kValid = QStringLiteral("否");
inline const QString kVoid = QStringLiteral("是");

struct Member {
    qint64 hyid = 0;
    QString bianhao;  // card number, unique in the account
    qint64 hylid = 0;
    QString ming, pinyin, dianhua, dizhi, zheng;
    // "%Y-%m-%d"; with `nong` 1 the lunar year, month and day, which need
    // not be a Gregorian date (lunar 1990-02-30).
    QString chusheng;
    int nong = 0;
    double jine = 0, yfjine = 0;
    qint64 jifen = 0;
    QString zuofei = kValid;
    QString beizhu;
};

// The member's pinyin code: the initials of the name's characters; a
// character without an initial adds nothing ("王婷" gives "W").
QString pinyinCode(const QString& name);

// Adds a member with a valid card; returns the new hyid, 0 on failure with
// *error set.
qint64 add(CAdoConn& conn, const Member& m, QString* error);
std::optional<Member> load(CAdoConn& conn, qint64 hyid);

// The card type of that name, added with neither discount nor points when
// the account has none yet; 0 on failure with *error set.
qint64 ensureCardType(CAdoConn& conn, const QString& name, QString* error);
}
