/*
 * Exchanges members' points for gifts, voids such exchanges and describes their history list. The
 * writing functions put their steps in a lambda for runUnit, which reports only success or
 * failure; the reason for a refusal leaves through an outcome variable that the lambda captures.
 * An exchange and a void both hold the books first, then change points, exchange row and log
 * together. Both rely on what their own UPDATE or DELETE returns, not on an earlier read, to stay
 * right when several counters work on one member.
 */
#include "members/Redemption.h"

#include "app/OperationLog.h"
#include "data/ServerTime.h"
#include "data/UnitOfWork.h"
#include "masterdata/Books.h"
#include "members/Members.h"

#include <QSqlRecord>

namespace redemption {

namespace {
// Ends in "AND " so that the caller can append its own condition. readMember takes the columns by
// position, so their order must change in both places. The inner join means that a member whose
// card type is gone is not found.
const char* kMemberSelect = "SELECT a.hyid, a.bianhao, a.ming, a.jifen, a.zuofei, b.lei FROM dian.hy a "
                            "JOIN dian.hylei b ON b.userid=a.userid AND b.hylid=a.hylid WHERE a.userid=:userid AND ";

std::optional<MemberPoints> readMember(CAdoConn& conn, const Sql& sql)
{
    // Column 5, the card type, comes before column 2, the name, because MemberPoints is filled in
    // the order of its fields. The points pass through double and lose any fraction: 120.7 becomes
    // 120. Any mark other than the void one counts as valid here.
    return conn.First(sql, [&](const QSqlRecord& r) {
        return MemberPoints{r.value(0).toLongLong(), r.value(1).toString(), r.value(5).toString(), r.value(2).toString(),
                            qint64(r.value(3).toDouble()), r.value(4).toString() != members::kVoid};
    });
}

// The gift's key, added when the account has no gift of that name; 0 on failure.
qint64 giftId(CAdoConn& conn, const QString& name)
{
    // Run twice, before and after the insert. An insert that meets an existing name does nothing
    // and yields no key, so the second run finds the row whichever counter added it.
    const Sql find = Sql("SELECT hydhid FROM dian.hyduihuan WHERE wupin=:w AND userid=:userid").bind("w", name);
    const qint64 id = conn.Scalar(find).toLongLong();
    if (id > 0)
        return id;
    // Two counters adding one new name at once: the second keeps the first's row.
    if (!conn.ExecuteSQL(Sql("INSERT INTO dian.hyduihuan (userid, wupin) VALUES (:userid, :w) "
                             "ON CONFLICT (userid, wupin) DO NOTHING")
                             .bind("w", name)))
        return 0;
    return conn.Scalar(find).toLongLong();
}
}

std::optional<MemberPoints> memberByCard(CAdoConn& conn, const QString& bianhao)
{
    // The card number is compared as given, without trimming.
    return readMember(conn, Sql(QString::fromLatin1(kMemberSelect) + QStringLiteral("a.bianhao=:b")).bind("b", bianhao));
}

std::optional<MemberPoints> memberById(CAdoConn& conn, qint64 hyid)
{
    return readMember(conn, Sql(QString::fromLatin1(kMemberSelect) + QStringLiteral("a.hyid=:id")).bind("id", hyid));
}

QStringList gifts(CAdoConn& conn)
{
    QStringList out;
    conn.ForEach(Sql("SELECT wupin FROM dian.hyduihuan WHERE userid=:userid ORDER BY hydhid"), [&](const QSqlRecord& r) {
        out << r.value(0).toString();
        return true;
    });
    return out;
}

QString refusalText(Outcome o)
{
    switch (o) {
    case Outcome::MemberGone:
        return kMemberGone;
    case Outcome::VoidCard:
        return kVoidCard;
    case Outcome::TooManyPoints:
        return kTooManyPoints;
    default:
        return {};
    }
}

Outcome redeem(CAdoConn& conn, const Exchange& e, Recorded* out, QString* error)
{
    Outcome outcome = Outcome::Failed;
    Recorded rec;
    // The first read serves to name the refusal and to fetch the phone and name; the UPDATE
    // further down decides whether the points are really taken. A false return at any step gives
    // up the whole unit, including a gift name added on the way.
    const bool ok = runUnit(conn, [&](QString* err) {
        // Set again on entry so that the lambda starts from Failed however often it is called.
        outcome = Outcome::Failed;
        // Points change only outside a closing, as every posting's do.
        if (!books::holdShared(conn, err))
            return false;
        // A plain read that locks nothing: the member can still change before the UPDATE, which
        // therefore tests the card and the points itself.
        const CRecordset m = conn.GetRecordSet(
            Sql("SELECT zuofei, dianhua, ming FROM dian.hy WHERE hyid=:id AND userid=:userid").bind("id", e.hyid));
        // A recordset that is not open means that the query failed, and the outcome stays Failed.
        // An open one at its end means that the query ran and found no member.
        if (!m.IsOpen())
            return false;
        if (m.IsEOF()) {
            outcome = Outcome::MemberGone;
            return false;
        }
        if (m.GetCollect("zuofei") == members::kVoid) {
            outcome = Outcome::VoidCard;
            return false;
        }
        // Kept now because the UPDATE below returns only the points.
        rec.phone = m.GetCollect("dianhua");
        rec.name = m.GetCollect("ming");
        const qint64 hydhid = giftId(conn, e.gift);
        if (hydhid <= 0)
            return false;
        // Taken only while the card is valid and still holds the points.
        const CRecordset left = conn.GetRecordSet(Sql("UPDATE dian.hy SET jifen=jifen-:p WHERE hyid=:id AND userid=:userid "
                                                      "AND zuofei=:valid AND jifen>=:p RETURNING jifen")
                                                      .bind("p", e.points)
                                                      .bind("id", e.hyid)
                                                      .bind("valid", members::kValid));
        if (!left.IsOpen())
            return false;
        // The query ran but no row met its conditions, so no points were taken.
        if (left.IsEOF()) {
            // Changed since it was read: gone, made void or spent meanwhile.
            const std::optional<MemberPoints> now = memberById(conn, e.hyid);
            // The order of the tests matters: a missing member has no card to look at, and only a
            // member who is there with a valid card leaves the points as the reason. With 80
            // points stored and 100 asked for, the answer is TooManyPoints.
            outcome = !now ? Outcome::MemberGone : !now->valid ? Outcome::VoidCard : Outcome::TooManyPoints;
            return false;
        }
        // Both figures come from the row as the UPDATE left it, not from what the screen showed.
        // If the dialog showed 500, another counter took 100 and this exchange takes 200, the
        // UPDATE returns 200 and before becomes 200 + 200 = 400.
        rec.after = qint64(left.toDouble("jifen"));
        rec.before = rec.after + e.points;
        // jifen1 holds the points before, jifen2 the points taken and jifen3 the points left, 400,
        // 200 and 200 in the example above. voidExchange gives back jifen2, so it must stay the
        // amount really taken.
        rec.hyclid = conn.Insert(QStringLiteral("dian.hyjifencl"),
                                 {{"userid", conn.userId().toLongLong()},
                                  {"hyid", e.hyid},
                                  {"hydhid", hydhid},
                                  {"ygid", e.ygid},
                                  {"jifen1", rec.before},
                                  {"jifen2", e.points},
                                  {"jifen3", rec.after},
                                  {"beizhu", e.beizhu},
                                  {"shijian", servertime::nowText(conn)}},
                                 QStringLiteral("hyclid"));
        if (rec.hyclid <= 0)
            return false;
        // Part of the unit: when the log row cannot be written, the points and the exchange row
        // are undone as well.
        if (!operationlog::write(conn, kLogText, err))
            return false;
        outcome = Outcome::Done;
        return true;
    }, error);
    if (!ok && outcome == Outcome::Done)
        outcome = Outcome::Failed;  // the commit failed
    // The caller's record is written only after the unit went through, so a refused exchange
    // leaves it untouched. A null pointer is allowed.
    if (ok && out)
        *out = rec;
    return ok ? Outcome::Done : outcome;
}

ClearOutcome clearGifts(CAdoConn& conn, QString* error)
{
    ClearOutcome outcome = ClearOutcome::Failed;
    const bool ok = runUnit(conn, [&](QString*) {
        // Counts every exchange of the account, whichever gift it used: one row is enough to keep
        // the whole list.
        const QVariant n = conn.Scalar(Sql("SELECT count(*) FROM dian.hyjifencl WHERE userid=:userid"));
        // An invalid value means that the count could not be read. Without this test it would
        // convert to 0, look like an account without exchanges and let the delete run.
        if (!n.isValid())
            return false;
        if (n.toLongLong() > 0) {
            outcome = ClearOutcome::InUse;
            return false;
        }
        outcome = ClearOutcome::Failed;
        // The delete's own success becomes the result of the unit.
        return conn.ExecuteSQL(Sql("DELETE FROM dian.hyduihuan WHERE userid=:userid"));
    }, error);
    return ok ? ClearOutcome::Cleared : outcome;
}

std::optional<Record> load(CAdoConn& conn, qint64 hyclid)
{
    // Joins the same tables as historySpec, so an exchange that the list leaves out is not found
    // here either. The record below takes the columns by position and is filled in the order of
    // its fields; a column added in the middle shifts all that follow.
    return conn.First(Sql("SELECT a.hyclid, a.hyid, b.bianhao, e.lei, b.ming, c.wupin, d.ming AS jingshou, a.jifen1, a.jifen2, "
                          "a.jifen3, a.shijian, a.beizhu FROM dian.hyjifencl a "
                          "JOIN dian.hy b ON b.userid=a.userid AND b.hyid=a.hyid "
                          "JOIN dian.hyduihuan c ON c.userid=a.userid AND c.hydhid=a.hydhid "
                          "JOIN dian.yuangong d ON d.userid=a.userid AND d.ygid=a.ygid "
                          "JOIN dian.hylei e ON e.userid=b.userid AND e.hylid=b.hylid "
                          "WHERE a.hyclid=:id AND a.userid=:userid")
                          .bind("id", hyclid),
                      [&](const QSqlRecord& r) {
                          return Record{r.value(0).toLongLong(), r.value(1).toLongLong(), r.value(2).toString(),
                                        r.value(3).toString(), r.value(4).toString(), r.value(5).toString(),
                                        r.value(6).toString(), qint64(r.value(7).toDouble()), qint64(r.value(8).toDouble()),
                                        qint64(r.value(9).toDouble()), dialect::timeText(r.value(10)), r.value(11).toString()};
                      });
}

VoidOutcome voidExchange(CAdoConn& conn, qint64 hyclid, QString* error)
{
    // Deleting comes before giving back, because the deleted row supplies the member and the
    // amount. The card's mark is not tested: the points go back to a void card too.
    VoidOutcome outcome = VoidOutcome::Failed;
    const bool ok = runUnit(conn, [&](QString* err) {
        outcome = VoidOutcome::Failed;
        if (!books::holdShared(conn, err))
            return false;
        // The points come from the row this delete removed: a second void
        // of the same exchange removes nothing and gives nothing back.
        const CRecordset gone = conn.GetRecordSet(
            Sql("DELETE FROM dian.hyjifencl WHERE hyclid=:id AND userid=:userid RETURNING hyid, jifen2").bind("id", hyclid));
        if (!gone.IsOpen())
            return false;
        // The query ran and removed nothing: the exchange was voided before or never existed, and
        // the points stay as they are.
        if (gone.IsEOF()) {
            outcome = VoidOutcome::Gone;
            return false;
        }
        // Adds to the present points instead of restoring jifen1. If an exchange took 200 of 400
        // and the member has earned 50 since, the row holds 250 and the void makes it 450; writing
        // back 400 would lose the 50.
        if (!conn.ExecuteSQL(Sql("UPDATE dian.hy SET jifen=jifen+:p WHERE hyid=:id AND userid=:userid")
                                 .bind("p", gone.toDouble("jifen2"))
                                 .bind("id", gone.toInt("hyid"))))
            return false;
        if (!operationlog::write(conn, kVoidLogText, err))
            return false;
        outcome = VoidOutcome::Voided;
        return true;
    }, error);
    // The lambda reached its end but the unit did not go through, so neither the delete nor the
    // points took effect.
    if (!ok && outcome == VoidOutcome::Voided)
        outcome = VoidOutcome::Failed;
    return ok ? VoidOutcome::Voided : outcome;
}

ListSpec historySpec()
{
    ListSpec s;
    s.title = kHistoryFunction;
    s.query.columns = QStringLiteral("a.hyclid, a.hyid, b.bianhao, e.lei, b.ming, c.wupin, d.ming AS jingshou, a.jifen1, "
                                     "a.jifen2, a.jifen3, a.shijian, a.beizhu");
    // Inner joins: an exchange whose member, gift, employee or card type is
    // gone is not listed.
    s.query.from = QStringLiteral("dian.hyjifencl a JOIN dian.hy b ON b.userid=a.userid AND b.hyid=a.hyid "
                                  "JOIN dian.hyduihuan c ON c.userid=a.userid AND c.hydhid=a.hydhid "
                                  "JOIN dian.yuangong d ON d.userid=a.userid AND d.ygid=a.ygid "
                                  "JOIN dian.hylei e ON e.userid=b.userid AND e.hylid=b.hylid");
    s.query.where = QStringLiteral("a.userid=:userid");
    s.query.orderBy = QStringLiteral("a.hyclid");
    s.query.key = QStringLiteral("a.hyclid");
    // The two keys come along with no heading and width 0: a screen can tell which exchange and
    // member a row belongs to, but they are not shown and are not in the export list.
    s.columns = {{"hyclid", QString(), 0},
                 {"hyid", QString(), 0},
                 {"bianhao", QStringLiteral("会员编号"), twips::pixels(1500)},
                 {"lei", QStringLiteral("会员类别"), twips::pixels(1200)},
                 {"ming", QStringLiteral("持卡人"), twips::pixels(1000)},
                 {"wupin", QStringLiteral("兑换物品"), twips::pixels(1500)},
                 {"jingshou", QStringLiteral("经手人"), twips::pixels(1000)},
                 {"jifen1", QStringLiteral("累计积分"), twips::pixels(1000), ListColumn::Number},
                 {"jifen2", QStringLiteral("处理积分"), twips::pixels(1000), ListColumn::Number},
                 {"jifen3", QStringLiteral("剩余积分"), twips::pixels(1000), ListColumn::Number},
                 {"shijian", QStringLiteral("处理时间"), twips::pixels(1800), ListColumn::Time},
                 {"beizhu", QStringLiteral("备注"), twips::pixels(1500)}};
    s.exportRight = kHistoryFunction;
    s.exportFolderName = QStringLiteral("导出会员积分处理明细");
    s.exportColumns = {{"bianhao", "会员编号"}, {"lei", "会员类别"},   {"ming", "持卡人"},     {"wupin", "兑换物品"},
                       {"jingshou", "经手人"},  {"jifen1", "累计积分"}, {"jifen2", "处理积分"}, {"jifen3", "剩余积分"},
                       {"shijian", "处理时间"}, {"beizhu", "备注"}};
    s.align({"bianhao", "ming", "wupin", "jingshou", "shijian", "beizhu"}, ListColumn::kGeneral);
    s.blankRowWhenEmpty = true;
    return s;
}

ListFilter ofMember(qint64 hyid, const std::optional<dialect::Period>& period)
{
    ListFilter f;
    // The member condition is always there. Unlike the function of the same name in purchases, a
    // hyid of 0 does not widen the list to all members.
    f.where = QStringLiteral("a.hyid=:rd_hyid");
    f.bind(QStringLiteral("rd_hyid"), hyid);
    // The period's condition gets the prefix "rd", the one that the member's own placeholder
    // carries.
    if (period)
        f.where += QStringLiteral(" AND ") + period->condition(f, QStringLiteral("a.shijian"), QStringLiteral("rd"));
    return f;
}
}
