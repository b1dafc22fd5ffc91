// Loading, browsing, drafts and templates of a document session.
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/Dialect.h"
#include "data/Money.h"
#include "data/UnitOfWork.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/Numbering.h"

namespace doc {

QString msg::bannerText(const QString& mode)
{
    if (mode == kModeReversed) return QStringLiteral("该单据已做红冲处理!");
    if (mode == QLatin1String("shen")) return QStringLiteral("该单据尚未审核!");
    if (mode == kModeDraft) return QStringLiteral("该单据为草稿单据!");
    if (mode == kModeTemplate) return QStringLiteral("该单据为模板单据,您可修改并以新单据过账!");
    if (mode == kModeUnsettled) return QStringLiteral("该零售单未结存!");
    if (mode == QLatin1String("jiezhang"))
        return QStringLiteral("您打开的是已结账目,如需继续或开始新的账目可关闭软件并重新启动!");
    return QString();
}

// ------------------------------------------------------------------ loading

bool DocumentSession::fillFromRows(const QString& number, const QString& state, bool anyState)
{
    QString text = QStringLiteral(
                       "SELECT a.*, p.spming, p.bianma, p.huohao, c.quan, p.fguige, p.guige, p.chandi, p.danwei AS sp_danwei "
                       "FROM dian.%1 a LEFT JOIN dian.shangpin p ON p.spid=a.spid AND p.userid=a.userid "
                       "LEFT JOIN dian.lei c ON c.leiid=p.leiid AND c.userid=p.userid "
                       "WHERE a.bianhao=:b AND a.lei=:lei AND a.userid=:userid")
                       .arg(m_kind.lineTable);
    if (!anyState)
        text += QStringLiteral(" AND a.guozang=:g");
    text += QStringLiteral(" ORDER BY a.") + m_kind.lineKey;
    Sql sql(text);
    sql.bind("b", number).bind("lei", m_kind.name);
    if (!anyState)
        sql.bind("g", state);
    CRecordset rs = m_conn.GetRecordSet(sql);
    if (!rs.IsOpen() || rs.IsEOF())
        return false;

    Header& h = m_doc.head;
    if (m_behaviour.hasPartner()) {
        h.dwid = rs.toInt("dwid");
        h.partner = partnerName(h.dwid);
    }
    h.handlerYgid = rs.toInt("ygid1");
    h.handler = employeeName(h.handlerYgid);
    h.ckid = rs.toInt("ckid");
    h.warehouse = warehouseName(h.ckid);
    h.date = QDate::fromString(dialect::dateText(rs.value("ldshijian")), dialect::kDateFormat);
    if (state != kTemplate) {
        h.clerkYgid = rs.toInt("ygid2");
        h.clerk = employeeName(h.clerkYgid);
    }
    m_behaviour.headerFromRow(*this, rs);

    m_doc.lines.clear();
    for (; !rs.IsEOF(); rs.MoveNext()) {
        Line l;
        l.spid = rs.toInt("spid");
        for (const QString& c : kProductColumns)
            l.product.insert(c, rs.GetCollect(c == QLatin1String("danwei") ? QStringLiteral("sp_danwei") : c));
        l.shu = numberText(rs.toDouble("shu"));
        l.jia = numberText(rs.toDouble("jia"));
        l.jine = money::fmt(rs.toDouble("jine"));
        l.beizhu = rs.GetCollect("beizhu");
        m_doc.lines << l;
    }
    ensureRows(kFreeRows);
    return true;
}

bool DocumentSession::load(const QString& state, const QString& number, bool memoFromDraft)
{
    m_strOpenNumber = number;
    if (!fillFromRows(number, state, false)) {
        prompt::info(msg::kNotFound);
        if (closeRequested)
            closeRequested();
        return false;
    }
    m_doc.head.number = number;
    const Sql memo = memoFromDraft
                         ? Sql("SELECT beizhu FROM dian.caogao WHERE bianhao=:b AND lei=:lei AND userid=:userid").bind("lei", m_kind.name)
                         : Sql("SELECT beizhu FROM dian.liushui WHERE bianhao=:b AND userid=:userid");
    Sql m = memo;
    const QVariant v = m_conn.Scalar(m.bind("b", number));
    if (v.isValid())
        m_doc.head.memo = v.toString();
    UpdateTotalsRow();
    return true;
}

namespace {
QString takeOpenNumber()
{
    const QString n = theApp.m_strOpenBianhao;
    theApp.m_strOpenBianhao.clear();
    return n;
}
}

bool DocumentSession::LoadPostedDocument() { return load(kPosted, takeOpenNumber(), false); }
bool DocumentSession::LoadReversedDocument() { return load(kReversed, takeOpenNumber(), false); }

bool DocumentSession::LoadDraftDocument()
{
    if (!load(kDraft, takeOpenNumber(), true))
        return false;
    m_bModified = true;
    return true;
}

bool DocumentSession::LoadTemplateDocument()
{
    const QString name = takeOpenNumber();
    m_strOpenNumber = name;
    if (!fillFromRows(name, kTemplate, false)) {
        prompt::info(msg::kNotFound);
        if (closeRequested)
            closeRequested();
        return false;
    }
    // A new document: the signed-in clerk, a fresh number, no note.
    const CRecordset me = m_conn.GetRecordSet(
        Sql("SELECT ygid, ming FROM dian.yuangong WHERE bianhao=:b AND userid=:userid ORDER BY ygid").bind("b", theApp.m_strYgBianhao));
    if (!me.IsEOF()) {
        m_doc.head.clerkYgid = me.toInt("ygid");
        m_doc.head.clerk = me.GetCollect("ming");
    }
    m_doc.head.date = m_serverDate;
    m_doc.head.memo.clear();
    MakeDocNumber();
    UpdateTotalsRow();
    m_bModified = true;
    return true;
}

// ------------------------------------------------------------------ browsing

bool DocumentSession::browse(bool forward)
{
    if (m_strMode != kModeView)
        return false;
    const qint64 lsid = m_conn.Scalar(Sql("SELECT lsid FROM dian.liushui WHERE bianhao=:b AND userid=:userid").bind("b", m_doc.head.number)).toLongLong();
    const QString text = forward ? QStringLiteral("SELECT bianhao FROM dian.liushui WHERE lei=:lei AND lsid>:id AND hong=0 "
                                                  "AND userid=:userid ORDER BY lsid ASC LIMIT 1")
                                 : QStringLiteral("SELECT bianhao FROM dian.liushui WHERE lei=:lei AND lsid<:id AND hong=0 "
                                                  "AND userid=:userid ORDER BY lsid DESC LIMIT 1");
    const QVariant next = m_conn.Scalar(Sql(text).bind("lei", m_kind.name).bind("id", lsid));
    if (!next.isValid()) {
        prompt::info(forward ? msg::kNoNext : msg::kNoPrevious);
        return false;
    }
    const QString number = next.toString();
    if (!fillFromRows(number, kPosted, true))
        return false;
    showPosted(number);
    return true;
}

// The posted document just read from its rows, under its number and with
// the memo its journal row keeps.
void DocumentSession::showPosted(const QString& number)
{
    m_strOpenNumber = number;
    m_doc.head.number = number;
    const QVariant memo = m_conn.Scalar(Sql("SELECT beizhu FROM dian.liushui WHERE bianhao=:b AND userid=:userid").bind("b", number));
    if (memo.isValid())
        m_doc.head.memo = memo.toString();
    UpdateTotalsRow();
}

bool DocumentSession::OnPrevDocument() { return browse(false); }
bool DocumentSession::OnNextDocument() { return browse(true); }

bool DocumentSession::OnQuickLocate(const QString& number)
{
    theApp.m_strOpenBianhao.clear();
    const Document keep = m_doc;
    if (!fillFromRows(number, kPosted, false)) {
        m_doc = keep;
        prompt::info(msg::kNumberUnknown);
        return false;
    }
    showPosted(number);
    return true;
}

// ------------------------------------------------------------------ drafts and templates

// A draft or template keeps what was typed: totals and the header's keys as
// far as the names resolve, without the posting's checks.
void DocumentSession::prepareUnchecked()
{
    UpdateTotalsRow();
    Header& h = m_doc.head;
    h.dwid = m_behaviour.hasPartner() ? partnerId(h.partner) : 0;
    h.handlerYgid = employeeId(h.handler);
    h.ckid = warehouseId(h.warehouse);
    h.clerkYgid = employeeId(h.clerk);
}

bool DocumentSession::SaveAsDraft()
{
    if (!m_kind.drafts || !rights::check(m_kind.rightName(), 3))
        return false;
    prepareUnchecked();
    Header& h = m_doc.head;
    const bool fresh = m_strMode == kModeNew || m_strMode == kModeTemplate;
    QString error;
    const bool ok = runUnit(m_conn, [&](QString* err) -> bool {
        m_strPostingNumber = h.number;
        // A posted number is never reused by a draft; a new document's number
        // is taken from the counter like a posting's.
        if (fresh) {
            if (!resolveNumber(true, &m_strPostingNumber, err))
                return false;
        } else {
            bool known = false;
            if (numbering::numberTaken(m_conn, m_kind, m_strPostingNumber, &known) || !known) {
                *err = known ? msg::kNumberTaken : m_conn.lastError();
                return false;
            }
        }
        const QString& number = m_strPostingNumber;
        // Only the earlier draft of the number goes.
        if (!m_conn.ExecuteSQL(Sql("DELETE FROM dian.caogao WHERE bianhao=:b AND lei=:lei AND userid=:userid")
                                   .bind("b", number).bind("lei", m_kind.name))
            || !m_conn.ExecuteSQL(Sql(QStringLiteral("DELETE FROM dian.%1 WHERE bianhao=:b AND lei=:lei AND guozang=:g "
                                                     "AND userid=:userid").arg(m_kind.lineTable))
                                      .bind("b", number).bind("lei", m_kind.name).bind("g", kDraft)))
            return false;
        if (!writeLines(kDraft, number, err))
            return false;
        return m_conn.Insert(QStringLiteral("dian.caogao"),
                             {{"userid", 0}, {"bianhao", number}, {"lei", m_kind.name}, {"dwid", h.dwid}, {"ckid", h.ckid},
                              {"jine", money::round2(money::parse(m_behaviour.journalAmount(*this)))},
                              {"ygid2", h.clerkYgid}, {"beizhu", h.memo}},
                             QStringLiteral("cgid")) != 0;
    }, &error);
    if (!ok) {
        prompt::info(error.isEmpty() ? m_conn.lastError() : error);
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
    if (!m_kind.templates || !rights::check(m_kind.rightName(), 3))
        return false;
    const QString refusal = templateNameRefusal(m_conn, name);
    if (!refusal.isEmpty()) {
        prompt::info(refusal);
        return false;
    }
    prepareUnchecked();
    Header& h = m_doc.head;
    QString error;
    const bool ok = runUnit(m_conn, [&](QString* err) -> bool {
        // The unique (userid, ming) key refuses a name taken meanwhile.
        if (m_conn.Insert(QStringLiteral("dian.moban"),
                          {{"userid", 0}, {"ming", name}, {"lei", m_kind.name}, {"dwid", h.dwid}, {"ckid", h.ckid},
                           {"jine", money::round2(money::parse(m_behaviour.journalAmount(*this)))},
                           {"ygid2", h.clerkYgid}, {"beizhu", h.memo}},
                          QStringLiteral("mbid")) == 0)
            return false;
        return writeLines(kTemplate, name, err);
    }, &error);
    if (!ok) {
        prompt::info(error.isEmpty() ? m_conn.lastError() : error);
        return false;
    }
    // Cleared like a reset; the warehouse goes too, the handler stays.
    const QString oldMode = m_strMode;
    clearForm();
    h.warehouse.clear();
    h.ckid = 0;
    if (oldMode == kModeDraft || oldMode == kModeView) {
        TakeSerialNumber();
        h.number = numbering::format(m_kind.prefix, h.date, m_nSerial);
    }
    m_strMode.clear();
    return true;
}
}
