/*
 * Loads, checks, saves and deletes partners and customers along with their opening rows.
 * mayOpen(), save() and remove() each test the right themselves, so none relies on another having
 * run. save() finishes its checks before it starts a unit of work, then writes the partner, the
 * opening row and the log entry in that one unit. remove() only describes what to test and delete,
 * and removal::run() carries it out. Key 0 has two meanings: in the table it is the shared "no
 * partner" row, in a Partner it marks one not yet stored.
 */
#include "masterdata/Partners.h"

#include "app/OperationLog.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/TextRules.h"
#include "data/TextLength.h"
#include "data/UnitOfWork.h"
#include "masterdata/Books.h"
#include "masterdata/PartnerTexts.h"
#include "masterdata/RecordRemoval.h"

#include <QSqlRecord>

using namespace partnertexts;

namespace partners {

// Whatever is not exactly the customer kind counts as a partner, an empty or misspelt text
// included, and no error is raised.
QString leiOfKind(const QString& kind) { return kind == kKindCustomer ? kLeiCustomer : kLeiPartner; }

std::optional<Partner> load(CAdoConn& conn, qint64 dwid)
{
    // Key 0, a deleted key and a key of another account all match no row, so a caller cannot tell
    // them apart.
    return conn.First(Sql("SELECT * FROM dian.danwei WHERE dwid=:id AND dwid<>0 AND userid=:userid").bind("id", dwid),
                      [&](const QSqlRecord& r) {
                          // The text fields are copied through a table of field and column pairs.
                          // A new text column needs an entry here and also in the length check and
                          // the contact map of save().
                          Partner p;
                          p.dwid = r.value("dwid").toLongLong();
                          for (auto [field, col] : std::initializer_list<std::pair<QString*, const char*>>{
                                   {&p.danwei, "danwei"}, {&p.pinyin, "pinyin"}, {&p.dizhi, "dizhi"}, {&p.tel, "tel"},
                                   {&p.fax, "fax"}, {&p.youbian, "youbian"}, {&p.youjian, "youjian"},
                                   {&p.lianxiren, "lianxiren"}, {&p.kaihu, "kaihu"}, {&p.zhanghao, "zhanghao"},
                                   {&p.shuihao, "shuihao"}, {&p.beizhu, "beizhu"}})
                              *field = r.value(col).toString();
                          p.yshou = r.value("yshou").toDouble();
                          p.yfu = r.value("yfu").toDouble();
                          p.yshoud = r.value("yshoud").toDouble();
                          p.yfud = r.value("yfud").toDouble();
                          return p;
                      });
}

bool mayOpen(CAdoConn& conn, const QString& kind, qint64 dwid)
{
    if (!rights::check(kind, rights::Operate))
        return false;
    // With 0 a new partner is being entered, so there is no row to look for.
    if (dwid != 0 && !load(conn, dwid)) {
        prompt::plain(kRecordMissing, kHint);
        return false;
    }
    return true;
}

namespace {

bool requiredFilled(const Partner& p)
{
    // The order here is the order of the prompts: with name and phone both empty, only the name is
    // reported, and the phone on the next try.
    const QList<QPair<QString, QString>> required = {{p.danwei, kPartnerNameEmpty},
                                                     {p.dizhi, kPartnerAddressEmpty},
                                                     {p.tel, kPartnerTelEmpty},
                                                     {p.lianxiren, kPartnerContactEmpty}};
    for (const auto& r : required) {
        if (r.first.isEmpty()) {
            prompt::warning(r.second, kHint);
            return false;
        }
    }
    return true;
}

QVariantMap amounts(const Partner& p)
{
    // Both danwei and qcdanwei use these four column names, so one map fits the inserts into
    // either table and the update.
    return {{"yshou", p.yshou}, {"yfu", p.yfu}, {"yshoud", p.yshoud}, {"yfud", p.yfud}};
}

}  // namespace

bool save(CAdoConn& conn, const QString& kind, Partner& p)
{
    // The right comes first, so a user without it is not asked to fill in fields.
    if (!rights::check(kind, rights::Operate) || !requiredFilled(p))
        return false;
    // Each text no longer than its column, named as the dialog names it.
    const QString tooLong = textlength::check(
        QStringLiteral("danwei"),
        {{"danwei", QStringLiteral("名称"), p.danwei},     {"pinyin", QStringLiteral("拼音码"), p.pinyin},
         {"tel", QStringLiteral("电话"), p.tel},           {"dizhi", QStringLiteral("地址"), p.dizhi},
         {"lianxiren", QStringLiteral("联系人"), p.lianxiren}, {"fax", QStringLiteral("传真"), p.fax},
         {"kaihu", QStringLiteral("开户行"), p.kaihu},     {"zhanghao", QStringLiteral("帐号"), p.zhanghao},
         {"youbian", QStringLiteral("邮编"), p.youbian},   {"youjian", QStringLiteral("邮件"), p.youjian},
         {"shuihao", QStringLiteral("税号"), p.shuihao},   {"beizhu", QStringLiteral("备注"), p.beizhu}});
    if (!tooLong.isEmpty()) {
        prompt::info(tooLong, kHint);
        return false;
    }
    const QString lei = leiOfKind(kind);
    const bool adding = p.dwid == 0;
    // dwid<>:id keeps an edited row from counting as its own duplicate. For a new partner the id
    // is 0, which leaves out only the shared row. As lei is compared too, a partner and a customer
    // may carry the same name.
    if (conn.Scalar(Sql("SELECT dwid FROM dian.danwei WHERE danwei=:n AND lei=:lei AND dwid<>:id AND userid=:userid")
                        .bind("n", p.danwei)
                        .bind("lei", lei)
                        .bind("id", p.dwid))
            .isValid()) {
        prompt::warning(adding ? QStringLiteral("该") + kind + QStringLiteral("已存在!")
                            : QStringLiteral("修改的") + kind + QStringLiteral("与另一个同名!"),
                     kHint);
        return false;
    }
    // booksKnown separates a failed read from books that are not open. Taking a failure for "not
    // open" would let an edit overwrite amounts that postings already own.
    bool booksKnown = false;
    const bool booksOpen = books::areOpen(conn, &booksKnown);
    if (!booksKnown)
        return false;  // the connection has reported it
    // Filled in only when empty, so a changed name does not replace a code that is already there.
    // p belongs to the caller, which sees the new code afterwards.
    if (p.pinyin.isEmpty())  // a code typed over the initials stays
        p.pinyin = textrules::pinyinInitials(p.danwei);
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        QVariantMap contact{{"danwei", p.danwei}, {"pinyin", p.pinyin}, {"dizhi", p.dizhi}, {"tel", p.tel},
                            {"fax", p.fax}, {"youbian", p.youbian}, {"youjian", p.youjian},
                            {"lianxiren", p.lianxiren}, {"kaihu", p.kaihu}, {"zhanghao", p.zhanghao},
                            {"shuihao", p.shuihao}, {"beizhu", p.beizhu}};
        if (adding) {
            QVariantMap row = contact;
            row.insert(amounts(p));
            row.insert("userid", conn.userId());
            row.insert("lei", lei);
            // The key goes straight into the caller's p because the opening row below needs it;
            // the failure branch after the unit takes it back.
            p.dwid = conn.Insert("dian.danwei", row, "dwid");
            if (p.dwid <= 0)
                return false;
            QVariantMap opening = amounts(p);
            opening.insert("userid", conn.userId());
            opening.insert("dwid", p.dwid);
            if (conn.Insert("dian.qcdanwei", opening, "qcysfid") <= 0)
                return false;
        } else {
            // The amounts follow the dialog only before the books are opened;
            // afterwards postings own them.
            QVariantMap set = contact;
            // With the books open the statement carries the contact texts alone, so amounts
            // changed in p are not stored.
            if (!booksOpen)
                set.insert(amounts(p));
            QString text = "UPDATE dian.danwei SET ";
            QStringList parts;
            // Each key yields its own assignment, such as tel=:tel, and the second loop binds by
            // the same names. No key may be called id, lei or userid, since the WHERE clause uses
            // those placeholders.
            for (auto it = set.cbegin(); it != set.cend(); ++it)
                parts << it.key() + "=:" + it.key();
            Sql sql(text + parts.join(',') + " WHERE dwid=:id AND lei=:lei AND userid=:userid");
            for (auto it = set.cbegin(); it != set.cend(); ++it)
                sql.bind(it.key(), it.value());
            // With lei in the condition, a key of the other kind matches nothing and ends as a
            // missing record.
            sql.bind("id", p.dwid).bind("lei", lei);
            if (!conn.ExecuteSQL(sql))
                return false;
            // An update that matches no row is not an SQL error, so the message has to be set here
            // or the user would get no reason.
            if (conn.numRowsAffected() == 0) {
                *err = kRecordMissing;
                return false;
            }
            if (!booksOpen) {
                if (!conn.ExecuteSQL(Sql("UPDATE dian.qcdanwei SET yshou=:yshou, yfu=:yfu, yshoud=:yshoud, yfud=:yfud "
                                         "WHERE dwid=:id AND userid=:userid")
                                         .bind("yshou", p.yshou)
                                         .bind("yfu", p.yfu)
                                         .bind("yshoud", p.yshoud)
                                         .bind("yfud", p.yfud)
                                         .bind("id", p.dwid)))
                    return false;
                // Nothing updated means there is no opening row for this partner, so one is
                // inserted with the same amounts.
                if (conn.numRowsAffected() == 0) {
                    QVariantMap opening = amounts(p);
                    opening.insert("userid", conn.userId());
                    opening.insert("dwid", p.dwid);
                    if (conn.Insert("dian.qcdanwei", opening, "qcysfid") <= 0)
                        return false;
                }
            }
        }
        // The log entry is part of the unit: if it cannot be written, the save fails with it.
        return operationlog::write((adding ? QStringLiteral("新增") : QStringLiteral("修改")) + kind, err);
    }, &error);
    if (!ok) {
        // Without this reset, a second try with the same p would be taken for an edit of a key
        // that was not kept.
        if (adding)
            p.dwid = 0;
        prompt::warning(error, kError);
        return false;
    }
    // Only an edit is confirmed with a message; after an add the caller just gets true.
    if (!adding)
        prompt::info(kind + QStringLiteral("成功修改!"), kDone);
    return true;
}

bool remove(CAdoConn& conn, const QString& kind, const QList<qint64>& dwids)
{
    if (!rights::check(kind, rights::Operate))
        return false;
    QList<removal::Plan> plans;
    for (qint64 id : dwids) {
        if (id == 0)
            continue;  // the shared row for "no partner" is never deleted
        removal::Plan p;
        // Each table becomes a use test on dwid. A further table that stores partner keys has to
        // be listed here, or a partner it refers to could be deleted.
        for (const char* t : {"djxshuan", "djjintui", "djkuan", "djxiaoshou", "djxiaoshoutui", "liushui", "spxsmingxi", "caogao"})
            p.uses.append({QString::fromLatin1(t), QStringLiteral("dwid=:id")});
        // The opening row goes first, so at no point does it refer to a partner that is already
        // deleted.
        p.deletes = {QStringLiteral("DELETE FROM dian.qcdanwei WHERE dwid=:id AND userid=:userid"),
                     QStringLiteral("DELETE FROM dian.danwei WHERE dwid=:id AND userid=:userid")};
        p.binds = {{QStringLiteral("id"), id}};
        plans.append(p);
    }
    // With dwids empty, or holding nothing but 0, the list of plans passed on is empty.
    return removal::run(conn, plans, kPartnerInUse,
                        kind == kKindCustomer ? QStringLiteral("删除客户") : QStringLiteral("删除单位"));
}

}  // namespace partners
