/*
 * Loads, saves and deletes member card types with their discount and points rules, and describes
 * the list that shows them. Saving and deleting share one pattern: the right is tested first, the
 * writes run inside one runUnit, and a failure is shown only after the unit has ended. Inside the
 * unit a step refuses by returning false, and puts its text in *err where the refusal is its own.
 * The type's row carries the on/off flags, while the percentage and the points ratio sit in rule
 * tables keyed by the same hylid.
 */
#include "members/CardTypes.h"

#include "app/OperationLog.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/UnitOfWork.h"
#include "members/MemberRules.h"
#include "members/MemberTexts.h"

#include <QSqlRecord>


namespace cardtypes {

namespace {
// Whole number of the typed digits; 0 or empty become `fallback`.
QString wholeOr(const QString& typed, const QString& fallback)
{
    // Text that is no plain integer, such as "12.5", and negative numbers also give the fallback;
    // " 080 " becomes "80".
    bool ok = false;
    const qint64 v = typed.trimmed().toLongLong(&ok);
    return ok && v > 0 ? QString::number(v) : fallback;
}

// Leaving out `hylid` itself lets a type be saved under its own unchanged name; a new type passes
// 0, which leaves out no saved type.
bool nameTaken(CAdoConn& conn, const QString& lei, qint64 hylid)
{
    return conn.Scalar(Sql("SELECT hylid FROM dian.hylei WHERE lei=:n AND hylid<>:id AND userid=:userid")
                           .bind("n", lei)
                           .bind("id", hylid))
        .isValid();
}

// Writes the rule's values over its row, or adds the row.
bool putRule(CAdoConn& conn, const QString& table, const QString& keyColumn, qint64 hylid, const QVariantMap& values)
{
    // Keys of `values` go into the SQL text as column names, so they must come from the code and
    // not from typed input; the values are bound. With the single key "zhekou" the SET part
    // becomes "zhekou=:zhekou".
    QStringList sets;
    Sql update;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        sets << it.key() + "=:" + it.key();
    update = Sql("UPDATE dian." + table + " SET " + sets.join(',') + " WHERE hylid=:hylid AND userid=:userid");
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        update.bind(it.key(), it.value());
    update.bind("hylid", hylid);
    if (!conn.ExecuteSQL(update))
        return false;
    // No affected row is taken to mean that the type has no rule row yet, so one is inserted
    // below.
    if (conn.numRowsAffected() > 0)
        return true;
    QVariantMap row = values;
    row.insert("userid", conn.userId());
    row.insert("hylid", hylid);
    return conn.Insert("dian." + table, row, keyColumn) > 0;
}
}  // namespace

QString ratioText(const QString& unit, const QString& earned) { return members::pointsRatioText(unit, earned); }

std::optional<CardType> load(CAdoConn& conn, qint64 hylid)
{
    // The left joins keep a type that lacks a rule row. The aliases are needed because zhekou and
    // jifen are on/off flags in hylei but amounts in the rule tables.
    return conn.First(Sql("SELECT a.lei, a.zhekou, a.jifen, a.beizhu, z.zhekou AS percent, j.jine AS unit, j.jifen AS earned "
                          "FROM dian.hylei a "
                          "LEFT JOIN dian.hyzhekou z ON z.userid=a.userid AND z.hylid=a.hylid "
                          "LEFT JOIN dian.hyjifen j ON j.userid=a.userid AND j.hylid=a.hylid "
                          "WHERE a.hylid=:id AND a.userid=:userid")
                          .bind("id", hylid),
                      [&](const QSqlRecord& r) {
                          CardType t;
                          t.hylid = hylid;
                          t.lei = r.value("lei").toString();
                          t.discount = r.value("zhekou").toInt() == 1;
                          t.points = r.value("jifen").toInt() == 1;
                          t.beizhu = r.value("beizhu").toString();
                          // A rule's row shows only while the rule is on, as the
                          // switched-off field keeps its default.
                          if (t.discount && !r.value("percent").isNull())
                              t.percent = QString::number(qRound64(r.value("percent").toDouble()));
                          // Rounding leaves whole digits, the form wholeOr accepts at the next
                          // save; a percentage stored as 87.5 would load as "88".
                          if (t.points && !r.value("unit").isNull()) {
                              t.unit = QString::number(qRound64(r.value("unit").toDouble()));
                              t.earned = QString::number(qRound64(r.value("earned").toDouble()));
                          }
                          return t;
                      });
}

bool save(CAdoConn& conn, CardType& t)
{
    if (!rights::check(membertexts::kFnCardTypes, rights::Print))
        return false;
    // Trimmed before the tests, so a name of spaces counts as empty and "A " collides with "A".
    t.lei = t.lei.trimmed();
    if (t.lei.isEmpty()) {
        prompt::warning(membertexts::kCardTypeNameEmpty, prompt::kInfo);
        return false;
    }
    const bool adding = t.hylid == 0;
    const QString takenText = adding ? membertexts::kCardTypeAddTaken : membertexts::kCardTypeEditTaken;
    if (nameTaken(conn, t.lei, t.hylid)) {
        prompt::warning(takenText, prompt::kError);
        return false;
    }
    // The cleaned numbers go back into the caller's `t`, even for a rule that is off. An empty
    // percentage becomes 100, which leaves the price unchanged.
    t.percent = wholeOr(t.percent, QStringLiteral("100"));
    t.unit = wholeOr(t.unit, QStringLiteral("1"));
    t.earned = wholeOr(t.earned, QStringLiteral("1"));
    // Worked out from the cleaned values, so the stored bili agrees with the jine and jifen
    // written beside it.
    const QString bili = ratioText(t.unit, t.earned);

    // The new key stays out of `t` until the unit has succeeded; after a failure t.hylid is still
    // 0 and a retry adds the type again.
    qint64 id = t.hylid;
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        if (adding) {
            id = conn.Insert("dian.hylei",
                             {{"userid", conn.userId()}, {"lei", t.lei}, {"zhekou", t.discount ? 1 : 0},
                              {"jifen", t.points ? 1 : 0}, {"beizhu", t.beizhu}},
                             "hylid");
            if (id <= 0)
                return false;
        } else {
            if (!conn.ExecuteSQL(Sql("UPDATE dian.hylei SET lei=:n, zhekou=:z, jifen=:j, beizhu=:b "
                                     "WHERE hylid=:id AND userid=:userid")
                                     .bind("n", t.lei)
                                     .bind("z", t.discount ? 1 : 0)
                                     .bind("j", t.points ? 1 : 0)
                                     .bind("b", t.beizhu)
                                     .bind("id", id)))
                return false;
            // The type was deleted since it was loaded. Going on would add rule rows for a type
            // that no longer exists.
            if (conn.numRowsAffected() == 0) {
                *err = membertexts::kCardTypeMissing;
                return false;
            }
        }
        // The rule rows come after the type's row because a new type has its key only then.
        if (t.discount && !putRule(conn, "hyzhekou", "hyzkid", id, {{"zhekou", t.percent.toLongLong()}}))
            return false;
        if (t.points
            && !putRule(conn, "hyjifen", "hyjfid", id,
                        {{"jine", t.unit.toLongLong()}, {"jifen", t.earned.toLongLong()}, {"bili", bili.toDouble()}}))
            return false;
        // The log row belongs to the unit, so a failure to write it fails the whole save.
        return operationlog::write(conn, adding ? membertexts::kLogCardTypeAdded : membertexts::kLogCardTypeEdited, err);
    }, &error);
    if (!ok) {
        // Another computer saved the name meanwhile: the unique key refused it.
        if (error != membertexts::kCardTypeMissing && nameTaken(conn, t.lei, adding ? 0 : t.hylid))
            error = takenText;
        if (error == membertexts::kCardTypeMissing)
            prompt::warning(error, prompt::kInfo);
        else
            prompt::warning(error, prompt::kError);
        return false;
    }
    t.hylid = id;
    return true;
}

bool remove(CAdoConn& conn, qint64 hylid)
{
    if (!rights::check(membertexts::kFnCardTypes, rights::Print))
        return false;
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        // The type's row goes first: a member being saved with it holds that
        // row (members::save reads it FOR SHARE), so either the member waits
        // and then finds no type, or the delete waits and then sees the member.
        for (const char* table : {"hylei", "hyjifen", "hyzhekou"})
            if (!conn.ExecuteSQL(Sql(QStringLiteral("DELETE FROM dian.%1 WHERE hylid=:id AND userid=:userid")
                                         .arg(QLatin1String(table)))
                                     .bind("id", hylid)))
                return false;
        // Void cards hold the type too, as zuofei is not tested. Returning false fails the unit,
        // so the deletes above do not stand.
        if (conn.Scalar(Sql("SELECT 1 FROM dian.hy WHERE hylid=:id AND userid=:userid").bind("id", hylid)).isValid()) {
            *err = membertexts::kCardTypeHeld;
            return false;
        }
        return true;
    }, &error);
    if (!ok)
        prompt::warning(error, prompt::kError);
    return ok;
}

ListSpec listSpec()
{
    ListSpec s;
    s.title = membertexts::kFnCardTypes;
    // A flag other than 1 reads as switched off, the same test that load makes.
    s.query.columns = QStringLiteral("a.hylid, a.lei, CASE WHEN a.zhekou=1 THEN '启用' ELSE '不启用' END AS zhekou, "
                                     "CASE WHEN a.jifen=1 THEN '启用' ELSE '不启用' END AS jifen, a.beizhu");
    s.query.from = QStringLiteral("dian.hylei a");
    s.query.where = QStringLiteral("a.userid=:userid");
    s.query.orderBy = QStringLiteral("a.hylid");
    s.query.key = QStringLiteral("a.hylid");
    s.columns = {{"hylid", "", 0},
                 {"lei", QStringLiteral("会员类别"), twips::pixels(1500)},
                 {"zhekou", QStringLiteral("折扣"), twips::pixels(1000)},
                 {"jifen", QStringLiteral("积分"), twips::pixels(1000)},
                 {"beizhu", QStringLiteral("备注"), twips::pixels(2000)}};
    s.setUnpaged();
    s.align({"lei", "beizhu"}, ListColumn::kGeneral);
    s.blankRowWhenEmpty = true;
    return s;
}
}
