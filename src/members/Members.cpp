/*
 * Reads and writes the member row and finds or creates a card type by name. add and load work over
 * the same columns of dian.hy, so a new column belongs in both. add and ensureCardType report
 * failure as a key of 0 with the text in *error. Neither opens a unit of work itself, so a caller
 * that needs their writes to stand or fall with others must call them inside its own.
 */
#include "members/Members.h"
#include "controls/TextRules.h"
#include "data/Money.h"

#include <QSqlRecord>
#include <cmath>

namespace members {

QString pinyinCode(const QString& name) { return textrules::pinyinInitials(name, textrules::NoInitial::Nothing); }

qint64 add(CAdoConn& conn, const Member& m, QString* error)
{
    // The card is stored as valid whatever m.zuofei says, and m itself is not changed, so the
    // caller takes the key from the return value.
    const qint64 id = conn.Insert(QStringLiteral("dian.hy"),
                                  {{"userid", 0}, {"bianhao", m.bianhao}, {"hylid", m.hylid}, {"ming", m.ming},
                                   {"pinyin", m.pinyin}, {"dianhua", m.dianhua}, {"dizhi", m.dizhi}, {"zheng", m.zheng},
                                   {"chusheng", m.chusheng}, {"nong", m.nong}, {"jine", money::round2(m.jine)},
                                   {"yfjine", money::round2(m.yfjine)}, {"jifen", m.jifen}, {"zuofei", kValid},
                                   {"beizhu", m.beizhu}},
                                  QStringLiteral("hyid"));
    if (id == 0 && error)
        *error = conn.lastError();
    return id;
}

std::optional<Member> load(CAdoConn& conn, qint64 hyid)
{
    return conn.First(Sql("SELECT * FROM dian.hy WHERE hyid=:id AND userid=:userid").bind("id", hyid),
                      [&](const QSqlRecord& r) {
                          Member m;
                          m.hyid = r.value("hyid").toLongLong();
                          m.bianhao = r.value("bianhao").toString();
                          m.hylid = r.value("hylid").toLongLong();
                          m.ming = r.value("ming").toString();
                          m.pinyin = r.value("pinyin").toString();
                          m.dianhua = r.value("dianhua").toString();
                          m.dizhi = r.value("dizhi").toString();
                          m.zheng = r.value("zheng").toString();
                          m.chusheng = r.value("chusheng").toString();
                          m.nong = r.value("nong").toInt();
                          m.jine = r.value("jine").toDouble();
                          m.yfjine = r.value("yfjine").toDouble();
                          // The import writes points as a double, so a fraction is allowed for
                          // here and rounded with halves away from zero: 12.5 loads as 13.
                          m.jifen = std::llround(r.value("jifen").toDouble());
                          m.zuofei = r.value("zuofei").toString();
                          m.beizhu = r.value("beizhu").toString();
                          return m;
                      });
}

qint64 ensureCardType(CAdoConn& conn, const QString& name, QString* error)
{
    const Sql find = Sql("SELECT hylid FROM dian.hylei WHERE lei=:n AND userid=:userid").bind("n", name);
    // No row gives a null value, which converts to 0, and 0 stands for not found from here on.
    qint64 id = conn.Scalar(find).toLongLong();
    // Another computer adding the same name at once leaves its row.
    if (id == 0
        && conn.ExecuteSQL(Sql("INSERT INTO dian.hylei (userid, lei, zhekou, jifen, beizhu) VALUES (:userid, :n, 0, 0, '') "
                               "ON CONFLICT (userid, lei) DO NOTHING")
                               .bind("n", name)))
        id = conn.Scalar(find).toLongLong();
    // lastError can be empty when the insert reported no error but the second lookup still found
    // nothing; the text then names the type.
    if (id == 0 && error)
        *error = conn.lastError().isEmpty() ? QStringLiteral("无法添加会员类别: ") + name : conn.lastError();
    return id;
}
}
