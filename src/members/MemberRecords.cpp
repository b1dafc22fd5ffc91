/*
 * Checks, writes and deletes members, and describes the member list. save works in two stages:
 * tests on the typed values, each refusal naming the field for the focus, then one unit of work
 * that holds the card type, inserts or updates the member and writes the log row. Another computer
 * can change things between the stages, so failures in the unit are turned into messages after it.
 * remove deletes first and looks for uses afterwards, inside its unit. Other functions convert
 * birthdays and build the column descriptions of the list and the find dialog.
 */
#include "members/MemberRecords.h"

#include "app/OperationLog.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/Money.h"
#include "data/UnitOfWork.h"
#include "masterdata/RecordRemoval.h"
#include "members/MemberExcel.h"
#include "members/MemberTexts.h"
#include "members/Nongli.h"

#include <QSqlRecord>


namespace memberrecords {

namespace {
// With hyid 0, a new member, every row with the number counts; with a set hyid the member's own
// row is left out, so saving an unchanged number passes.
bool numberTaken(CAdoConn& conn, const QString& bianhao, qint64 hyid)
{
    return conn.Scalar(Sql("SELECT hyid FROM dian.hy WHERE bianhao=:b AND hyid<>:id AND userid=:userid")
                           .bind("b", bianhao)
                           .bind("id", hyid))
        .isValid();
}

// The card type exists, and stays while the unit lasts: its delete waits for
// this unit (PostgreSQL) or cannot run beside it (SQLite's one writer).
bool holdCardType(CAdoConn& conn, qint64 hylid)
{
    // The locking clause is added for PostgreSQL alone, as SQLite's SQL has no FOR SHARE.
    const QString share = conn.engine() == Engine::PostgreSQL ? QStringLiteral(" FOR SHARE") : QString();
    return conn.Scalar(Sql("SELECT hylid FROM dian.hylei WHERE hylid=:id AND userid=:userid" + share).bind("id", hylid))
        .isValid();
}

SaveResult refused(const QString& text, Field focus, const QString& caption = prompt::kInfo)
{
    prompt::warning(text, caption);
    return {false, focus};
}
}  // namespace

SaveResult save(CAdoConn& conn, members::Member& m, const members::Member* opened)
{
    if (!rights::check(membertexts::kFnMembers, rights::Operate))
        return {};
    m.bianhao = m.bianhao.trimmed();
    m.ming = m.ming.trimmed();
    if (m.bianhao.isEmpty())
        return refused(membertexts::kCardNumberEmpty, Field::Number);
    if (m.hylid <= 0)
        return refused(membertexts::kCardTypeEmpty, Field::CardType);
    if (m.ming.isEmpty())
        return refused(membertexts::kHolderEmpty, Field::Name);
    // The question comes up only when the length is not 11, and any answer but Yes lets the save
    // go on with the phone as typed.
    if (m.dianhua.size() != 11 && prompt::yes(membertexts::kAskPhone))
        return {false, Field::Phone};
    const bool adding = m.hyid == 0;
    if (numberTaken(conn, m.bianhao, m.hyid))
        return refused(membertexts::kCardNumberTaken, Field::Number, prompt::kError);

    // The new key waits in id until the unit has succeeded; a failed add leaves m.hyid at 0, so
    // the next save adds again instead of updating.
    qint64 id = m.hyid;
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        if (!holdCardType(conn, m.hylid)) {
            *err = membertexts::kCardTypeMissing;
            return false;
        }
        if (adding) {
            id = members::add(conn, m, err);
            if (id <= 0)
                return false;
        } else {
            // Without opened the differences below are all 0 and the totals stay as stored. With
            // it, spending shown as 100 and typed as 120 adds 20: if a sale of 50 made it 150
            // meanwhile, the row ends at 170, not 120.
            const members::Member before = opened ? *opened : m;
            Sql update(QStringLiteral("UPDATE dian.hy SET bianhao=:b, hylid=:t, ming=:n, pinyin=:p, dianhua=:d, dizhi=:a, "
                                      "zheng=:z, chusheng=:c, nong=:g, zuofei=:v, beizhu=:r, %1, %2, jifen=jifen+:dp "
                                      "WHERE hyid=:id AND userid=:userid")
                           .arg(money::inPlace(QStringLiteral("jine"), QStringLiteral("+"), QStringLiteral(":dj")),
                                money::inPlace(QStringLiteral("yfjine"), QStringLiteral("+"), QStringLiteral(":dy"))));
            update.bind("b", m.bianhao).bind("t", m.hylid).bind("n", m.ming).bind("p", m.pinyin);
            update.bind("d", m.dianhua).bind("a", m.dizhi).bind("z", m.zheng).bind("c", m.chusheng);
            update.bind("g", m.nong).bind("v", m.zuofei).bind("r", m.beizhu);
            // A difference of two doubles can carry a tail beyond the cents, which round2 removes
            // before it reaches the stored total.
            update.bind("dj", money::round2(m.jine - before.jine));
            update.bind("dy", money::round2(m.yfjine - before.yfjine));
            update.bind("dp", m.jifen - before.jifen);
            update.bind("id", id);
            if (!conn.ExecuteSQL(update))
                return false;
            // An update that matches no row is no database error, so a member deleted meanwhile
            // shows only in the row count.
            if (conn.numRowsAffected() == 0) {
                *err = membertexts::kMemberMissing;
                return false;
            }
        }
        // The log row belongs to the unit: when it cannot be written, the member's change is
        // undone with it.
        return operationlog::write(conn, adding ? membertexts::kLogMemberAdded : membertexts::kLogMemberEdited, err);
    }, &error);
    if (!ok) {
        // Another computer took the number meanwhile: the unique key refused it.
        if (error != membertexts::kMemberMissing && error != membertexts::kCardTypeMissing && numberTaken(conn, m.bianhao, adding ? 0 : m.hyid))
            return refused(membertexts::kCardNumberTaken, Field::Number, prompt::kError);
        if (error == membertexts::kCardTypeMissing)
            return refused(error, Field::CardType);
        prompt::warning(error, prompt::kError);
        return {};
    }
    m.hyid = id;
    return {true, Field::None};
}

bool inUse(CAdoConn& conn, qint64 hyid)
{
    removal::Plan p;
    // hyjifencl is not listed, since remove deletes those rows along with the member.
    p.uses = {{"djlinshou", "hyid=:id"}, {"djlinshoutui", "hyid=:id"}, {"spxsmingxi", "hyid=:id"}, {"hyczmx", "hyid=:id"}};
    p.binds = {{QStringLiteral("id"), hyid}};
    return removal::inUse(conn, p);
}

bool remove(CAdoConn& conn, qint64 hyid)
{
    if (!rights::check(membertexts::kFnMembers, rights::Operate))
        return false;
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        // The member's row goes first: a posting that names the member
        // updates that row, so either it waits and finds no member, or the
        // delete waits and then sees what the posting wrote.
        for (const char* table : {"hy", "hyjifencl"})
            if (!conn.ExecuteSQL(Sql(QStringLiteral("DELETE FROM dian.%1 WHERE hyid=:id AND userid=:userid")
                                         .arg(QLatin1String(table)))
                                     .bind("id", hyid)))
                return false;
        // Returning false here undoes both deletes above, so a member still in use keeps its row
        // and its hyjifencl rows.
        if (inUse(conn, hyid)) {
            *err = membertexts::kMemberInUse;
            return false;
        }
        return true;
    }, &error);
    if (!ok)
        prompt::warning(error, prompt::kError);
    return ok;
}

QString lunarBirthday(const QDate& solar)
{
    // The result is text because a lunar date such as 1990-02-30 does not fit a QDate.
    LunarDate lunar;
    return CNongli().SolarToLunar(solar, &lunar) ? CNongli::ToOleDate(lunar) : QString();
}

QDate pickerDate(const QString& chusheng)
{
    const QStringList p = chusheng.left(10).split(QLatin1Char('-'));
    if (p.size() != 3)
        return {};
    const int y = p[0].toInt(), m = p[1].toInt(), d = p[2].toInt();
    const QDate same(y, m, d);
    if (same.isValid())
        return same;
    // "1990-02-30" comes here: February 1990 has a valid first day and 30 is above its 28 days, so
    // the picker gets 1990-02-28. A day that is not a number reads as 0, is not above, and gives a
    // null date.
    const QDate first(y, m, 1);
    return first.isValid() && d > first.daysInMonth() ? QDate(y, m, first.daysInMonth()) : QDate();
}

QList<QPair<qint64, QString>> cardTypes(CAdoConn& conn)
{
    QList<QPair<qint64, QString>> out;
    conn.ForEach(Sql("SELECT hylid, lei FROM dian.hylei WHERE userid=:userid ORDER BY hylid"), [&](const QSqlRecord& r) {
        out.append({r.value(0).toLongLong(), r.value(1).toString()});
        return true;
    });
    return out;
}

ListSpec listSpec(int pageSize)
{
    ListSpec s;
    s.title = membertexts::kMemberList;
    s.titleSorts = false;  // in the order of the members' ids
    s.query.columns = QStringLiteral("a.hyid, a.bianhao, b.lei, a.ming, a.dianhua, a.dizhi, a.zheng, a.chusheng, a.jine, "
                                     "a.yfjine, a.jifen, a.zuofei, a.beizhu");
    s.query.from = QStringLiteral("dian.hy a LEFT JOIN dian.hylei b ON b.userid=a.userid AND b.hylid=a.hylid");
    // The left join drops no member, so without a condition on b the members table alone gives the
    // count.
    s.query.countFrom = QStringLiteral("dian.hy a");
    s.query.outerAliases = {QStringLiteral("b")};
    s.query.where = QStringLiteral("a.userid=:userid");
    s.query.orderBy = QStringLiteral("a.hyid");
    s.query.key = QStringLiteral("a.hyid");
    s.columns = {{"hyid", "", 0},
                 {"bianhao", QStringLiteral("会员编号"), twips::pixels(1000)},
                 {"lei", QStringLiteral("会员类别"), twips::pixels(1500)},
                 {"ming", QStringLiteral("持卡人"), twips::pixels(1200)},
                 {"dianhua", QStringLiteral("联系电话"), twips::pixels(1200)},
                 {"dizhi", QStringLiteral("地址"), twips::pixels(1800)},
                 {"zheng", QStringLiteral("证件号"), twips::pixels(1200)},
                 {"chusheng", QStringLiteral("出生日期"), twips::pixels(1000)},
                 {"jine", QStringLiteral("消费金额"), twips::pixels(1000), ListColumn::Money, "a.jine", true},
                 {"yfjine", QStringLiteral("预付金额"), twips::pixels(1000), ListColumn::Money, "a.yfjine", true},
                 {"jifen", QStringLiteral("积分"), twips::pixels(1000), ListColumn::Number},
                 {"zuofei", QStringLiteral("作废"), twips::pixels(500)},
                 {"beizhu", QStringLiteral("备注"), twips::pixels(1500)}};
    s.searchFields = {"a.ming", "a.pinyin", "a.bianhao", "a.dianhua"};
    s.searchPrompt = membertexts::kSearchPrompt;
    s.searchBox = true;
    s.setPageSize(pageSize);
    s.totalsRow = true;
    s.pageSubtotalRow = true;
    // The export orders by a.hyid and so relies on the alias a given to dian.hy above.
    memberexcel::setExport(&s);
    s.align({"bianhao", "ming", "dianhua", "dizhi", "zheng", "chusheng", "beizhu"}, ListColumn::kGeneral);
    return s;
}

find::ColumnMap findColumns()
{
    // hylei is the one field here that is not taken from dian.hy; b.lei works only in a query with
    // listSpec's join.
    return find::ColumnMap::same({"bianhao", "ming", "pinyin", "dianhua", "dizhi", "zheng", "zuofei"}, QStringLiteral("a"))
        .set(QStringLiteral("hylei"), QStringLiteral("b.lei"));
}
}
