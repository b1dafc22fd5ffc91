// Drafts and templates of a session. A draft or template keeps what was
// typed without the posting's checks; its saves and replaces touch only rows
// in its own state, never a posted, reversed or unsettled document.
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/Money.h"
#include "data/ServerTime.h"
#include "data/UnitOfWork.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/Numbering.h"

namespace doc {

// The totals and the header's keys as far as the names resolve.
void DocumentSession::prepareUnchecked()
{
    UpdateTotalsRow();
    Header& h = m_doc.head;
    h.dwid = m_behaviour.hasPartner() ? partnerId(h.partner) : 0;
    h.handlerYgid = employeeId(h.handler);
    h.ckid = m_behaviour.hasWarehouse() ? warehouseId(h.warehouse) : 0;
    h.ckid2 = m_behaviour.hasWarehouse2() ? warehouseId(h.warehouse2) : 0;
    h.did = m_behaviour.hasStore() ? storeId(h.store) : 0;
    h.clerkYgid = employeeId(h.clerk);
}

bool DocumentSession::entriesFit(const QString& templateName)
{
    // A draft keeps what was typed unchecked, but only what its columns can hold.
    const Refusal r = checkEntries(templateName);
    if (!r.refused())
        return true;
    prompt::warning(r.text, r.caption);
    if (focusField)
        focusField(r.field);
    return false;
}

bool DocumentSession::SaveAsDraft()
{
    if (!m_kind.drafts || !rights::check(m_kind.rightName(), rights::Operate))
        return false;
    if (!entriesFit())
        return false;
    prepareUnchecked();
    Header& h = m_doc.head;
    const bool fresh = m_strMode == kModeNew || m_strMode == kModeTemplate;
    QString error;
    const bool ok = runUnit(m_conn, [&](QString* err) -> bool {
        Posting p{*this, m_conn, h.number, kDraft, QDateTime()};
        m_strPostingNumber = h.number;
        m_serialToMove = 0;
        // A posted number is never reused by a draft; a new document's number
        // is taken from the counter like a posting's.
        if (fresh) {
            if (!resolveNumber(true, &m_strPostingNumber, err, &p.time))
                return false;
        } else {
            p.time = servertime::now(m_conn);
        }
        p.number = m_strPostingNumber;
        // Only the earlier draft of the number goes; a number that another
        // document holds is then refused.
        if (!deleteDraft(p.number, err))
            return false;
        if (!fresh) {
            bool known = false;
            const QString taken = numberTaken(p.number, &known);
            if (!taken.isEmpty() || !known) {
                *err = known ? taken : m_conn.lastError();
                return false;
            }
        }
        if (!writeRows(p, err))
            return false;
        // The counter last, as a posting moves it.
        return m_conn.Insert(QStringLiteral("dian.caogao"),
                             {{"userid", 0}, {"bianhao", p.number}, {"lei", m_kind.name}, {"dwid", h.dwid}, {"ckid", h.ckid},
                              {"jine", money::round2(m_behaviour.draftAmount(*this))},
                              {"ygid2", h.clerkYgid}, {"beizhu", h.memo}},
                             QStringLiteral("cgid")) != 0
               && moveCounter();
    }, &error);
    if (!ok) {
        m_counterAfterUnit = 0;  // rolled back: the counter is where it was
        prompt::error(error.isEmpty() ? m_conn.lastError() : error);
        return false;
    }
    ResetForNewDocument();
    return true;
}

QString proposeTemplateName(CAdoConn& conn)
{
    const qint64 n = conn.Scalar(Sql("SELECT count(*) FROM dian.moban WHERE userid=:userid")).toLongLong();
    return QStringLiteral("模板") + QString::number(n + 1);
}

QString templateNameRefusal(CAdoConn& conn, const QString& name)
{
    if (name.isEmpty())
        return msg::kFillTemplateName;
    const QVariant v = conn.Scalar(Sql("SELECT count(*) FROM dian.moban WHERE ming=:m AND userid=:userid").bind("m", name));
    if (!v.isValid())
        return conn.lastError();
    return v.toLongLong() > 0 ? msg::kTemplateExists : QString();
}

bool DocumentSession::SaveAsTemplate(const QString& name)
{
    if (!m_kind.templates || !rights::check(m_kind.rightName(), rights::Operate))
        return false;
    const QString refusal = templateNameRefusal(m_conn, name);
    if (!refusal.isEmpty()) {
        prompt::warning(refusal);
        return false;
    }
    if (!entriesFit(name))
        return false;
    prepareUnchecked();
    Header& h = m_doc.head;
    const bool fresh = m_strMode == kModeNew || m_strMode == kModeTemplate;
    const bool takesNumber = fresh && m_behaviour.templateTakesNumber();
    QString error;
    const bool ok = runUnit(m_conn, [&](QString* err) -> bool {
        Posting p{*this, m_conn, name, kTemplate, servertime::now(m_conn)};
        if (takesNumber && numbering::takeSerial(m_conn, m_kind.name) == 0)
            return false;
        // The opened draft becomes the template, where the kind says so.
        if (m_behaviour.templateReplacesDraft() && m_strMode == kModeDraft && !m_strOpenNumber.isEmpty()
            && !deleteDraft(m_strOpenNumber, err))
            return false;
        // The unique (userid, ming) key refuses a name taken meanwhile.
        if (m_conn.Insert(QStringLiteral("dian.moban"),
                          {{"userid", 0}, {"ming", name}, {"lei", m_kind.name}, {"dwid", h.dwid}, {"ckid", h.ckid},
                           {"jine", money::round2(m_behaviour.draftAmount(*this))},
                           {"ygid2", h.clerkYgid}, {"beizhu", h.memo}},
                          QStringLiteral("mbid")) == 0)
            return false;
        return writeRows(p, err);
    }, &error);
    if (!ok) {
        prompt::error(error.isEmpty() ? m_conn.lastError() : error);
        return false;
    }
    // Cleared like a reset: the handler, the clerk and (unless the kind
    // empties it) the warehouses stay.
    const QString oldMode = m_strMode;
    clearForm();
    if (m_behaviour.templateSaveClearsWarehouse()) {
        h.warehouse.clear();
        h.ckid = 0;
    }
    const bool keepsDraftNumber = oldMode == kModeDraft && m_behaviour.templateTakesNumber();
    if (takesNumber || oldMode == kModeView || (oldMode == kModeDraft && !keepsDraftNumber)) {
        TakeSerialNumber();
        h.number = numbering::format(m_kind.prefix, h.date, m_nSerial);
    }
    m_strMode.clear();
    return true;
}
}
