/*
 * Describes the older edition's tables as data and turns a description into one SELECT whose rows
 * go to a callback. Reader::forEach finds the table by name, selects its key, then its texts, then
 * its values, and hands over the records in key order. A column added to the list is read without
 * further change here.
 */
#include "maintenance/OlderTables.h"
#include "data/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace older {
const QList<OldTable>& tables()
{
    static const QList<OldTable> t = {
        {"cangku", "ckid", {"cangku", "tel", "dizhi", "shibie"}, {}},
        {"lei", "leiid", {"lei", "xulie", "quan"}, {"jishu", "suoyin"}},
        {"shangpin", "spid", {"spming", "bianma", "guige", "pinyin", "fguige", "danwei", "chandi"},
         {"leiid", "linshou", "zhekou", "chengjiao", "huiyuanjia", "pifajia"}},
        {"kucun", "spid", {}, {"kucun", "jia", "zonge"}},
        {"ckkucun", "ckkcid", {}, {"spid", "ckid", "kucun", "jia", "zonge"}},
        {"danwei", "dwid",
         {"danwei", "lei", "pinyin", "dizhi", "tel", "fax", "youbian", "youjian", "lianxiren", "kaihu", "zhanghao", "shuihao",
          "beizhu"},
         {"yshou", "yfu", "yshoud", "yfud"}},
        {"hylei", "hylid", {"lei", "beizhu"}, {"zhekou", "jifen"}},
        {"hyjifen", "hyjfid", {}, {"hylid", "jine", "jifen", "bili"}},
        {"hyzhekou", "hyzkid", {}, {"hylid", "zhekou"}},
        {"hyshengri", "hysrid", {"tixing"}, {"tian"}},
        {"hy", "hyid", {"bianhao", "ming", "pinyin", "dianhua", "dizhi", "zheng", "zuofei", "beizhu"},
         {"hylid", "chusheng", "nong", "jine", "yfjine", "jifen"}},
    };
    return t;
}

const OldTable& table(const QString& name)
{
    for (const OldTable& t : tables())
        if (t.name == name)
            return t;
    // An unknown name gets this empty description, static so that the returned reference stays
    // valid.
    static const OldTable none;
    return none;
}

bool Reader::forEach(const QString& name, const std::function<bool(const QSqlRecord&)>& row, QString* error) const
{
    const OldTable& t = table(name);
    const QStringList columns = QStringList{t.key} + t.texts + t.values;
    QSqlQuery q(Database::connection(m_connection));
    q.setForwardOnly(true);
    // For kucun without a prefix this gives SELECT spid,kucun,jia,zonge FROM kucun ORDER BY spid.
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4").arg(columns.join(QLatin1Char(',')), m_prefix, t.name, t.key))) {
        *error = QStringLiteral("%1: %2").arg(t.name, q.lastError().text());
        return false;
    }
    // A callback that stops early still yields true with *error untouched, so the caller has to
    // remember its own reason for stopping.
    while (q.next())
        if (!row(q.record()))
            return true;
    return true;
}
}
