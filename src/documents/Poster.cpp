// The posting engine shared by every kind: one transaction that writes the
// line rows, lets the kind apply each line's stock effect, and writes the
// journal, ledger, log and partner balance rows.
//
// What a posting leaves, for its reversal: the line rows (guozang '过'), one
// spmingxi row per stock change (hong 0), one liushui row (hong 0) whose jine
// and jine2 are the amounts added to the partner's booked and settled
// balance, and the mingxi row(s) (hong 0). Nothing else is changed.
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "data/Dialect.h"
#include "data/Money.h"
#include "data/UnitOfWork.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/Numbering.h"

#include <algorithm>

namespace doc {

namespace {
bool fail(CAdoConn& conn, QString* error)
{
    if (error->isEmpty())
        *error = conn.lastError();
    return false;
}
}

bool DocumentSession::resolveNumber(bool fresh, QString* number, QString* error)
{
    // A new document (or one from a template) takes the counter's serial and
    // moves it on; a draft keeps its own number while it is free.
    qint64 serial = 0;
    if (fresh && (serial = numbering::takeSerial(m_conn, m_kind.name)) == 0)
        return fail(m_conn, error);
    bool ok = false;
    if (!numbering::numberTaken(m_conn, m_kind, *number, &ok))
        return ok || fail(m_conn, error);
    if (!fresh && (serial = numbering::takeSerial(m_conn, m_kind.name)) == 0)
        return fail(m_conn, error);
    *number = numbering::format(m_kind.prefix, fresh ? m_serverDate : m_doc.head.date, serial);
    if (numbering::numberTaken(m_conn, m_kind, *number, &ok) || !ok) {
        *error = ok ? msg::kNumberTaken : m_conn.lastError();
        return false;
    }
    return true;
}

QVariantMap DocumentSession::lineRow(const Line& l, const QString& state, const QString& number)
{
    const Header& h = m_doc.head;
    QVariantMap row{{"userid", 0},
                    {"bianhao", number},
                    {"lei", m_kind.name},
                    {"ygid1", h.handlerYgid},
                    {"ckid", h.ckid},
                    {"spid", l.spid},
                    {"shu", money::parse(l.shu)},
                    {"jia", money::round6(money::parse(l.jia))},
                    {"jine", money::round2(money::parse(l.jine))},
                    {"ldshijian", h.date.toString(dialect::kDateFormat)},
                    {"ygid2", h.clerkYgid},
                    {"ygid3", 0},
                    {"beizhu", l.beizhu},
                    {"guozang", state}};
    if (m_behaviour.hasPartner())
        row.insert("dwid", h.dwid);
    const QVariantMap extra = m_behaviour.lineColumns(*this, l);
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

bool DocumentSession::writeLines(const QString& state, const QString& number, QString* error)
{
    for (const Line& l : m_doc.lines) {
        if (!l.isProduct())
            continue;
        if (m_conn.Insert(QStringLiteral("dian.") + m_kind.lineTable, lineRow(l, state, number), m_kind.lineKey) == 0)
            return fail(m_conn, error);
    }
    return true;
}

bool DocumentSession::PostDocument()
{
    UpdateTotalsRow();
    Header& h = m_doc.head;
    if (h.paid.trimmed().isEmpty())
        h.paid = QStringLiteral("0");
    const bool fresh = m_strMode == kModeNew || m_strMode == kModeTemplate;
    QString error;
    const bool ok = runUnit(m_conn, [&](QString* err) -> bool {
        if (m_doc.productLines() == 0) {
            *err = msg::noGoods(m_kind.goodsNoun);
            return false;
        }
        if (!m_conn.ExecuteSQL(Sql("INSERT INTO dian.djlei (userid, lei) VALUES (:userid, :lei) ON CONFLICT DO NOTHING")
                                   .bind("lei", m_kind.name)))
            return fail(m_conn, err);
        // Posting an opened draft removes it; only draft rows are touched.
        if (m_kind.drafts && !m_strOpenNumber.isEmpty() && m_strMode == kModeDraft) {
            if (!m_conn.ExecuteSQL(Sql(QStringLiteral("DELETE FROM dian.%1 WHERE bianhao=:b AND lei=:lei AND guozang=:g "
                                                      "AND userid=:userid").arg(m_kind.lineTable))
                                       .bind("b", m_strOpenNumber).bind("lei", m_kind.name).bind("g", kDraft))
                || !m_conn.ExecuteSQL(Sql("DELETE FROM dian.caogao WHERE bianhao=:b AND lei=:lei AND userid=:userid")
                                          .bind("b", m_strOpenNumber).bind("lei", m_kind.name)))
                return fail(m_conn, err);
        }
        if (m_completeOrder) {
            for (const char* t : {"dingdan", "djdingdan"})
                if (!m_conn.ExecuteSQL(Sql(QStringLiteral("UPDATE dian.%1 SET wancheng=:w WHERE bianhao=:b AND userid=:userid")
                                               .arg(QLatin1String(t)))
                                           .bind("w", QStringLiteral("是")).bind("b", m_strOrderNumber)))
                    return fail(m_conn, err);
        }
        m_strPostingNumber = h.number;
        if (!resolveNumber(fresh, &m_strPostingNumber, err))
            return false;
        if (!writeLines(kPosted, m_strPostingNumber, err))
            return false;
        // Stock changes in product order, so that two postings lock rows alike.
        QList<const Line*> byProduct;
        for (const Line& l : m_doc.lines)
            if (l.isProduct())
                byProduct << &l;
        std::stable_sort(byProduct.begin(), byProduct.end(), [](const Line* a, const Line* b) { return a->spid < b->spid; });
        for (const Line* l : byProduct)
            if (!m_behaviour.postLine(*this, *l, err))
                return false;

        const QString booked = m_behaviour.journalAmount(*this), cash = m_behaviour.journalCash(*this);
        const qint64 lsid = m_conn.Insert(QStringLiteral("dian.liushui"),
                                          {{"userid", 0}, {"bianhao", m_strPostingNumber},
                                           {"dwid", m_behaviour.hasPartner() ? h.dwid : 0}, {"lei", m_kind.name},
                                           {"ygid1", h.handlerYgid}, {"ygid2", h.clerkYgid}, {"ygid3", 0},
                                           {"jine", money::round2(money::parse(booked))},
                                           {"jine2", money::round2(money::parse(cash))}, {"beizhu", h.memo}, {"hong", 0}},
                                          QStringLiteral("lsid"));
        if (lsid == 0)
            return fail(m_conn, err);
        if (!m_kind.ledgerCode.isEmpty()
            && m_conn.Insert(QStringLiteral("dian.mingxi"),
                             {{"userid", 0}, {"shouzhi", m_kind.ledgerDirection}, {"bianhao", m_strPostingNumber},
                              {"lei", m_kind.name}, {"km_bianhao", m_kind.ledgerCode}, {"ygid", h.handlerYgid},
                              {"jine", money::round2(money::parse(booked))}, {"hong", 0}, {"beizhu", h.memo}},
                             QStringLiteral("mxid")) == 0)
            return fail(m_conn, err);
        // The log row shares the posting's connection and transaction.
        if (!m_conn.ExecuteSQL(Sql(QStringLiteral("INSERT INTO yonghu.rizhi (yhid, lid, ygid, shijian, neirong, wenjian) "
                                                  "VALUES (:userid, 2, :ygid, %1, :n, '')").arg(dialect::nowExpr(m_conn.engine())))
                                   .bind("ygid", theApp.m_strYgid.toLongLong())
                                   .bind("n", m_strLogText.isEmpty() ? m_kind.name : m_strLogText)))
            return fail(m_conn, err);
        if (m_kind.partnerSign != 0 && h.dwid != 0) {
            const QString op = m_kind.partnerSign > 0 ? QStringLiteral("+") : QStringLiteral("-");
            const QString text = QStringLiteral("UPDATE dian.danwei SET %1=%1%3:a, %2=%2%3:b WHERE dwid=:dwid AND userid=:userid")
                                     .arg(m_kind.partnerBooked, m_kind.partnerPaid, op);
            if (!m_conn.ExecuteSQL(Sql(text).bind("a", money::round2(money::parse(booked)))
                                       .bind("b", money::round2(money::parse(cash))).bind("dwid", h.dwid)))
                return fail(m_conn, err);
        }
        return true;
    }, &error);
    if (!ok) {
        prompt::info(error.isEmpty() ? m_conn.lastError() : error);
        if (error == msg::kNumberTaken && focusField)
            focusField(Field::Number);
        return false;
    }
    h.number = m_strPostingNumber;
    return true;
}
}
