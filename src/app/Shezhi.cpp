/*
 * Reads and writes the account's options in dian.shezhi. isOn goes through value, and the single
 * set goes through the list form, so one query and one update serve both pairs, while group reads
 * a whole lei at once. No value is cached: the instance methods go to the database through m_conn,
 * which is borrowed and must outlive the object.
 */
#include "app/Shezhi.h"
#include "app/MirlApp.h"
#include "data/UnitOfWork.h"
#include "data/schema/Defaults.h"

#include <QSqlRecord>

Shezhi::Shezhi() : m_conn(&theApp.m_conn) {}

int Shezhi::value(const QString& lei, const QString& ming, int def)
{
    const QVariant v = m_conn->Scalar(
        Sql("SELECT canshu FROM dian.shezhi WHERE lei=:lei AND ming=:ming AND userid=:userid")
            .bind("lei", lei)
            .bind("ming", ming));
    // A null canshu gives def just as a missing row does, but a text that is no number converts to
    // 0, not to def.
    return v.isValid() && !v.isNull() ? v.toInt() : def;
}

// Only exactly 1 is on: a stored 2 reads as off.
bool Shezhi::isOn(const QString& lei, const QString& ming) { return value(lei, ming, 0) == 1; }

QList<ShezhiSwitch> Shezhi::group(const QString& lei)
{
    QList<ShezhiSwitch> out;
    m_conn->ForEach(Sql("SELECT ming, canshu FROM dian.shezhi WHERE lei=:lei AND userid=:userid ORDER BY sid")
                        .bind("lei", lei),
                    [&](const QSqlRecord& r) {
                        out.append({lei, r.value(0).toString(), r.value(1).toInt() == 1});
                        return true;
                    });
    return out;
}

bool Shezhi::set(const QString& lei, const QString& ming, bool on, QString* error)
{
    return set(QList<ShezhiSwitch>{{lei, ming, on}}, error);
}

bool Shezhi::set(const QList<ShezhiSwitch>& switches, QString* error)
{
    QString err;
    const bool ok = runUnit(
        *m_conn,
        [&](QString*) {
            // One failed update ends the loop and the unit, so switches written earlier in the
            // list do not stay changed.
            for (const ShezhiSwitch& s : switches) {
                if (!m_conn->ExecuteSQL(
                        Sql("UPDATE dian.shezhi SET canshu=:canshu WHERE lei=:lei AND ming=:ming AND userid=:userid")
                            .bind("canshu", s.on ? 1 : 0)
                            .bind("lei", s.lei)
                            .bind("ming", s.ming)))
                    return false;
            }
            return true;
        },
        &err);
    // The text is gathered in err first, so callers may pass no pointer, and theirs is untouched
    // on success.
    if (!ok && error)
        *error = err;
    return ok;
}

int Shezhi::templateDefault(const QString& lei, const QString& ming) { return schema::defaults::settingDefault(lei, ming); }
