#include "reports/FinanceBooks.h"
#include "app/MirlApp.h"
#include "controls/PeriodRange.h"
#include "controls/XlsxExport.h"
#include "data/KeyBounds.h"
#include "data/Money.h"
#include "documents/LineEntry.h"
#include "reports/PeriodMonths.h"

#include <QHash>
#include <QSqlRecord>

namespace financebooks {

namespace {
const QString kIncome = QStringLiteral("收入"), kExpense = QStringLiteral("支出");
QString twoDigits(int month) { return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')); }
}

LedgerPeriod LedgerPeriod::ofMonth(int year, int month)
{
    LedgerPeriod p;
    p.range = dialect::Period::month(year, month);
    p.year = year;
    p.month = month;
    p.from = QDate(year, month, 1);
    p.to = p.from.addMonths(1).addDays(-1);
    return p;
}

LedgerPeriod LedgerPeriod::ofDays(const QDate& from, const QDate& to)
{
    LedgerPeriod p;
    p.range = dialect::Period::days(from, to);
    p.from = from;
    p.to = to;
    return p;
}

LedgerPeriod LedgerPeriod::ofApp()
{
    if (theApp.m_nYear > 0)
        return ofMonth(theApp.m_nYear, theApp.m_nMonth);
    return ofDays(QDate::fromString(theApp.m_strKaishi.left(10), dialect::kDateFormat),
                  QDate::fromString(theApp.m_strJieshu.left(10), dialect::kDateFormat));
}

QString LedgerPeriod::caption() const
{
    if (isMonth())
        return period::monthCaption(year, month);
    return QStringLiteral("查询时间段:从%1至%2").arg(period::dayStart(from), period::dayEnd(to));
}

void LedgerPeriod::toApp() const
{
    if (isMonth())
        period::setAppMonth(year, month);
    else
        period::setAppRange(from, to);
}

ListSpec accountLedger(const QString& code)
{
    ListSpec s;
    s.title = kAccountLedgerTitle;
    s.titleSorts = false;  // in the order of booking
    s.query.columns = QStringLiteral("a.mxid, a.shouzhi, a.bianhao, a.lei, b.kemu, c.ming AS jingshou, a.jine, a.shijian, "
                                     "a.beizhu, a.hong");
    // The account's own row gives its name; a booking whose handler is gone
    // still shows, so that the ledger agrees with the statement. Only an
    // account that exists has a ledger: its row is unique per code, so one
    // test of it stands for the inner join, and the bookings are counted
    // and paged alone, the names joined to a page's rows only.
    s.query.from = QStringLiteral("dian.mingxi a LEFT JOIN dian.kemu b ON b.bianhao=a.km_bianhao AND b.userid=a.userid "
                                  "LEFT JOIN dian.yuangong c ON c.ygid=a.ygid AND c.userid=a.userid");
    s.query.countFrom = QStringLiteral("dian.mingxi a");
    s.query.outerAliases = {QStringLiteral("b"), QStringLiteral("c")};
    s.query.where = QStringLiteral("a.userid=:userid AND a.km_bianhao=:fb_code "
                                   "AND EXISTS (SELECT 1 FROM dian.kemu k WHERE k.userid=:userid AND k.bianhao=:fb_code)");
    s.query.bind(QStringLiteral("fb_code"), code);
    s.query.orderBy = QStringLiteral("a.mxid");
    s.query.key = QStringLiteral("a.mxid");
    s.notNullOrder = {QStringLiteral("a.mxid")};
    s.columns = {
        {"mxid", QString(), 0, ListColumn::Integer, "a.mxid"},
        {"shouzhi", QStringLiteral("财务收支"), twips::pixels(1000), ListColumn::Text, "a.shouzhi"},
        {"bianhao", QStringLiteral("单据编号"), twips::pixels(2000), ListColumn::Text, "a.bianhao"},
        {"lei", QStringLiteral("单据类别"), twips::pixels(1000), ListColumn::Text, "a.lei"},
        {"kemu", QStringLiteral("财务科目"), twips::pixels(1500), ListColumn::Text, "b.kemu"},
        {"jingshou", QStringLiteral("经手人"), twips::pixels(1000), ListColumn::Text, "c.ming"},
        {"jine", QStringLiteral("金额"), twips::pixels(1000), ListColumn::Number, "a.jine"},
        {"shijian", QStringLiteral("入账时间"), twips::pixels(1800), ListColumn::Time, "a.shijian"},
        {"beizhu", QStringLiteral("备注"), twips::pixels(1500), ListColumn::Text, "a.beizhu"},
        {"hong", QString(), 0, ListColumn::Integer, "a.hong"},
    };
    // The number, the account and the note as a plain grid has them; the rest centred.
    s.align({QStringLiteral("bianhao"), QStringLiteral("kemu"), QStringLiteral("beizhu")}, ListColumn::kGeneral);
    s.blankRowWhenEmpty = true;
    s.reversedField = QStringLiteral("hong");
    s.exportRight = kAccountLedgerTitle;
    s.exportFolderName = QStringLiteral("导出财务明细账本");
    s.exportWhere = QStringLiteral("a.hong=0");
    s.exportColumns = {{"shouzhi", QStringLiteral("财务收支")}, {"bianhao", QStringLiteral("单据编号")},
                       {"lei", QStringLiteral("单据类别")},    {"kemu", QStringLiteral("财务科目")},
                       {"jingshou", QStringLiteral("经手人")}, {"jine", QStringLiteral("金额")},
                       {"shijian", QStringLiteral("入账时间")}, {"beizhu", QStringLiteral("备注")}};
    return s;
}

ListSpec partnerLedger(qint64 dwid)
{
    ListSpec s;
    s.title = kPartnerLedgerTitle;
    s.titleSorts = false;  // in the order of booking
    s.query.columns = QStringLiteral("a.lsid, a.bianhao, a.lei, b.danwei, c.ming AS jingshou, a.jine, a.jine2, a.shijian, "
                                     "a.beizhu, a.hong");
    s.query.from = QStringLiteral("dian.liushui a JOIN dian.danwei b ON b.dwid=a.dwid AND b.userid=a.userid "
                                  "LEFT JOIN dian.yuangong c ON c.ygid=a.ygid1 AND c.userid=a.userid");
    s.query.where = QStringLiteral("a.userid=:userid AND a.dwid=:fb_dwid");
    s.query.bind(QStringLiteral("fb_dwid"), dwid);
    s.query.orderBy = QStringLiteral("a.lsid");
    s.query.key = QStringLiteral("a.lsid");
    s.notNullOrder = {QStringLiteral("a.lsid")};
    s.columns = {
        {"lsid", QString(), 0, ListColumn::Integer, "a.lsid"},
        {"bianhao", QStringLiteral("单据编号"), twips::pixels(2000), ListColumn::Text, "a.bianhao"},
        {"lei", QStringLiteral("单据类别"), twips::pixels(1000), ListColumn::Text, "a.lei"},
        {"danwei", QStringLiteral("单位(客户)"), twips::pixels(1800), ListColumn::Text, "b.danwei"},
        {"jingshou", QStringLiteral("经手人"), twips::pixels(1000), ListColumn::Text, "c.ming"},
        {"jine", QStringLiteral("金额"), twips::pixels(1000), ListColumn::Number, "a.jine"},
        {"jine2", QStringLiteral("发生现金"), twips::pixels(1000), ListColumn::Number, "a.jine2"},
        {"shijian", QStringLiteral("入账时间"), twips::pixels(1800), ListColumn::Time, "a.shijian"},
        {"beizhu", QStringLiteral("备注"), twips::pixels(1500), ListColumn::Text, "a.beizhu"},
        {"hong", QString(), 0, ListColumn::Integer, "a.hong"},
    };
    // Kind, handler and the two amounts centred; the rest as a plain grid has them.
    s.align({QStringLiteral("bianhao"), QStringLiteral("danwei"), QStringLiteral("shijian"), QStringLiteral("beizhu")},
            ListColumn::kGeneral);
    s.blankRowWhenEmpty = true;
    s.reversedField = QStringLiteral("hong");
    s.exportRight = kPartnerLedgerTitle;
    s.exportFolderName = QStringLiteral("导出财务往来明细");
    s.exportWhere = QStringLiteral("a.hong=0");
    s.exportColumns = {{"bianhao", QStringLiteral("单据编号")}, {"lei", QStringLiteral("单据类别")},
                       {"danwei", QStringLiteral("单位(客户)")}, {"jingshou", QStringLiteral("经手人")},
                       {"jine", QStringLiteral("金额")},         {"jine2", QStringLiteral("发生现金")},
                       {"shijian", QStringLiteral("入账时间")},   {"beizhu", QStringLiteral("备注")}};
    return s;
}

ListFilter periodFilter(const LedgerPeriod& p)
{
    ListFilter f;
    f.where = p.range.condition(f, QStringLiteral("a.shijian"), QStringLiteral("fb"));
    // A period may hold a few bookings or all of them: the best plan (the
    // period's index and a sort, or the key walked) depends on which, and
    // PostgreSQL's plan kept for any values guessed a few and sorted a
    // million bookings for the first page.
    f.planForValues = true;
    return f;
}

ListFilter ledgerFilter(AdoConnBase& conn, const QString& code, const LedgerPeriod& p)
{
    ListFilter f = periodFilter(p);
    if (conn.engine() != Engine::SQLite)
        return f;  // PostgreSQL plans the page for the period's values
    // With statistics SQLite takes a two-sided range on the time for a small
    // share of the account and reads the period through its index and sorts
    // it, for every page; a two-sided range on the key as well makes the
    // key's walk, which needs no sort, the cheaper plan. The pager's seek
    // stands before the filter, so a page starts at its edge, not at `lo`.
    // None is written into a period that has ended (bookings take the time
    // of their posting).
    const std::optional<keybounds::Bounds> keys =
        keybounds::read(conn, {QStringLiteral("dian.mingxi"), QStringLiteral("mxid"), {{QStringLiteral("km_bianhao"), code}}},
                        p.range);
    if (keys)
        f.where += QStringLiteral(" AND ") + keys->condition(f, QStringLiteral("a.mxid"), QStringLiteral("fb"));
    return f;
}

QString StatementPeriod::amountHeader() const
{
    switch (state) {
    case CurrentMonth: return QStringLiteral("本月金额");
    case Month: return twoDigits(period.month) + QStringLiteral("月份金额");
    case Range: break;
    }
    return QStringLiteral("分时间段金额");
}

QString StatementPeriod::caption() const
{
    switch (state) {
    case CurrentMonth: return QStringLiteral("全部时间段");
    case Month: return twoDigits(period.month) + QStringLiteral("月份财务数据");
    case Range: break;
    }
    return period.caption();
}

namespace {
// Sums of the bookings (hong 0) by direction and by code; with `period`
// only those in it. Whole months come from the bookings' monthly summary,
// the whole days of a partial month from the daily one, and only a day the
// period starts or ends inside from the bookings (through the (userid,
// shijian) index), so that no period reads more than a day's bookings.
struct Sums {
    QHash<QString, double> byDirection, byCode;
};

// The sums of the summary `table` over its `column` in [first, end).
Sql summaryPart(const QString& table, const QString& column, int first, int end)
{
    return Sql(QStringLiteral("SELECT shouzhi, km_bianhao, sum(jine) FROM dian.%1 WHERE userid=:userid "
                              "AND %2 >= :s_first AND %2 < :s_end GROUP BY shouzhi, km_bianhao")
                   .arg(table, column))
        .bind(QStringLiteral("s_first"), first)
        .bind(QStringLiteral("s_end"), end);
}

bool sumBookings(CAdoConn& conn, const dialect::Period* period, Sums* out)
{
    // One statement a part: PostgreSQL ran the parts joined by UNION ALL in
    // parallel workers, whose start cost ten times the parts themselves.
    QList<Sql> parts;
    if (!period) {
        parts << Sql("SELECT shouzhi, km_bianhao, sum(jine) FROM dian.mingxiyue WHERE userid=:userid GROUP BY shouzhi, km_bianhao");
    } else {
        const periodmonths::Split split = periodmonths::split(*period);
        if (split.hasWholeMonths())
            parts << summaryPart(QStringLiteral("mingxiyue"), QStringLiteral("yue"), split.firstMonth, split.endMonth);
        for (const periodmonths::Detail& month : split.detail) {
            const periodmonths::DaySplit days = periodmonths::days(month);
            if (days.hasWholeDays())
                parts << summaryPart(QStringLiteral("mingxiri"), QStringLiteral("ri"), days.firstDay, days.endDay);
            for (const periodmonths::Detail& d : days.detail) {
                // A partial day is at most a day's bookings: the time index
                // serves it for any values, so the kept plan is the right one.
                Sql sql;
                sql += QStringLiteral("SELECT shouzhi, km_bianhao, sum(jine) FROM dian.mingxi WHERE userid=:userid AND hong=0 "
                                      "AND %1 GROUP BY shouzhi, km_bianhao")
                           .arg(dialect::Period{d.from, d.to}.condition(sql, QStringLiteral("shijian"), QStringLiteral("p")));
                parts << sql;
            }
        }
    }
    for (const Sql& sql : std::as_const(parts))
        if (!conn.ForEach(sql, [out](const QSqlRecord& r) {
                // A code's sums of several parts add up here.
                const double v = r.value(2).toDouble();
                out->byDirection[r.value(0).toString()] += v;
                out->byCode[r.value(1).toString()] += v;
                return true;
            }))
            return false;
    return true;
}
}

bool statement(CAdoConn& conn, const dialect::Period& period, QList<StatementRow>* rows, QString* error)
{
    Sums inPeriod, always;
    struct Acc {
        StatementRow row;
        QString lei;
        double opening = 0;
    };
    QList<Acc> accounts;
    const bool read = sumBookings(conn, &period, &inPeriod) && sumBookings(conn, nullptr, &always)
                      && conn.ForEach(Sql("SELECT a.kmid, a.bianhao, a.shuxing, a.kemu, a.lei, q.jine FROM dian.kemu a "
                                          "LEFT JOIN (SELECT kmid, sum(jine) AS jine FROM dian.qckemu WHERE userid=:userid GROUP BY kmid) q "
                                          "ON q.kmid=a.kmid WHERE a.userid=:userid ORDER BY a.kmid"),
                                      [&accounts](const QSqlRecord& r) {
                                          Acc a;
                                          a.row.kmid = r.value(0).toLongLong();
                                          a.row.code = r.value(1).toString();
                                          a.row.property = r.value(2).toString();
                                          a.row.name = r.value(3).toString();
                                          a.lei = r.value(4).toString();
                                          a.opening = r.value(5).toDouble();
                                          accounts.append(a);
                                          return true;
                                      });
    if (!read) {
        *error = conn.lastError();
        return false;
    }
    rows->clear();
    int number = 0;
    double profitPeriod = 0, profitAll = 0;
    for (const QString& side : {kIncome, kExpense}) {
        StatementRow total;
        total.kind = side == kIncome ? StatementRow::IncomeTotal : StatementRow::ExpenseTotal;
        total.code = side + QStringLiteral("合计:");
        total.period = money::round2(inPeriod.byDirection.value(side));
        double opening = 0;
        QList<StatementRow> group;
        for (const Acc& a : std::as_const(accounts)) {
            if (a.lei != side)
                continue;
            StatementRow r = a.row;
            r.number = ++number;
            r.period = money::round2(inPeriod.byCode.value(r.code));
            r.cumulative = money::round2(always.byCode.value(r.code) + a.opening);
            opening += a.opening;
            group.append(r);
        }
        total.cumulative = money::round2(always.byDirection.value(side) + opening);
        const double sign = side == kIncome ? 1 : -1;
        profitPeriod += sign * total.period;
        profitAll += sign * total.cumulative;
        rows->append(total);
        rows->append(group);
    }
    StatementRow profit;
    profit.kind = StatementRow::Profit;
    profit.code = QStringLiteral("利润:");
    profit.period = money::round2(profitPeriod);
    profit.cumulative = money::round2(profitAll);
    rows->append(profit);
    return true;
}

QString amountText(double v) { return doc::numberText(money::round2(v)); }

QStringList statementHeaders(const StatementPeriod& p)
{
    return {QStringLiteral("科目编号"), QStringLiteral("属    性"), QStringLiteral("科    目"), p.amountHeader(),
            QStringLiteral("累计金额")};
}

QStringList statementTexts(const StatementRow& r)
{
    return {r.code, r.property, r.name, amountText(r.period), amountText(r.cumulative)};
}

bool exportStatement(const QList<StatementRow>& rows, const StatementPeriod& p, const QString& path, QString* error)
{
    XlsxExport x(path);
    bool written = x.begin(statementHeaders(p));
    for (int i = 0; written && i < rows.size(); ++i)
        written = x.addTexts(statementTexts(rows[i]));
    const bool finished = x.finish(error);
    return written && finished;
}
}
