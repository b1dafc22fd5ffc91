#pragma once
// The finance books as list data and one statement: every booking of one
// account in a period (财务明细账本), every journal row of one partner in a
// period (财务往来明细), and the income and expense statement with each
// account's period and cumulative amounts (财务收支利润表). Periods are
// half-open ranges on the time column over whole days, so the (userid,
// km_bianhao, shijian), (userid, shijian) and (userid, dwid, lsid) indexes
// answer them.
#include "controls/ListSpec.h"
#include "data/AdoConn.h"
#include "data/Dialect.h"

#include <QDate>
#include <QList>
#include <optional>

namespace financebooks {

inline const QString kAccountLedgerTitle = QStringLiteral("财务明细账本");
inline const QString kPartnerLedgerTitle = QStringLiteral("财务往来明细");
inline const QString kStatementTitle = QStringLiteral("财务收支利润表");
inline const QString kBooksNotOpen = QStringLiteral("您尚未开账无法显示财务收支状况!");

// The period a ledger lists: a calendar month or a range of whole days.
struct LedgerPeriod {
    dialect::Period range;
    int year = 0, month = 0;  // a month; 0 for a range
    QDate from, to;           // the range's days
    static LedgerPeriod ofMonth(int year, int month);
    static LedgerPeriod ofDays(const QDate& from, const QDate& to);
    // The application's period as the period dialog left it.
    static LedgerPeriod ofApp();
    bool isMonth() const { return year > 0; }
    // "查询时间段:2024年05月" or "查询时间段:从2024-05-01 00:00:00至2024-05-31 23:59:59".
    QString caption() const;
    // Makes it the application's period (what a ledger opened next takes).
    void toApp() const;
};

// The bookings of account `code`, key order; reversed ones listed (red on
// screen) and left out of the export. A booking whose handler is gone shows
// an empty handler.
ListSpec accountLedger(const QString& code);
// The journal rows of partner `dwid`, in journal order.
ListSpec partnerLedger(qint64 dwid);
// The period's condition on the lists' time column.
ListFilter periodFilter(const LedgerPeriod& p);
// The account ledger's period: periodFilter, and on SQLite the keys the
// period's bookings of account `code` lie between, so that every page walks
// the account's key (userid, km_bianhao, mxid) from its edge whatever
// statistics the store holds, and a period deep in a long history starts
// where its first booking is. Read once per opening; bookings written later
// still fall inside (see the body).
ListFilter ledgerFilter(AdoConnBase& conn, const QString& code, const LedgerPeriod& p);

// The income and expense statement.
struct StatementRow {
    enum Kind { IncomeTotal, Account, ExpenseTotal, Profit } kind = Account;
    int number = 0;  // running number of an account row; 0 on the total rows
    qint64 kmid = 0;
    QString code, property, name;  // an account row's; the label in `code` on the total rows
    double period = 0, cumulative = 0;
};
// The statement's period: the month of the server time when the screen
// opened, or a month or range chosen.
struct StatementPeriod {
    enum State { CurrentMonth, Month, Range } state = CurrentMonth;
    LedgerPeriod period;
    // Column 5's header: "本月金额", "05月份金额", "分时间段金额".
    QString amountHeader() const;
    // "全部时间段", "05月份财务数据", "查询时间段:从… 00:00:00至… 23:59:59".
    QString caption() const;
};
// The rows of the statement: "收入合计:", the income accounts by kmid,
// "支出合计:", the expense accounts, "利润:". Only bookings with hong 0
// count; totals by direction, account rows by code whatever the direction;
// the cumulative column adds the opening balances (the totals' through the
// accounts of their side).
bool statement(CAdoConn& conn, const dialect::Period& period, QList<StatementRow>* rows, QString* error);
// The statement's grid captions (columns 2 to 6) and a row's texts as shown.
QStringList statementHeaders(const StatementPeriod& p);
QStringList statementTexts(const StatementRow& r);
// An amount as the statement shows it: plain decimal text, no trailing zeros.
QString amountText(double v);
// Writes the statement as shown into `path`: the headers, then every row.
bool exportStatement(const QList<StatementRow>& rows, const StatementPeriod& p, const QString& path, QString* error);
}
