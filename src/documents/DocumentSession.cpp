#include "documents/DocumentSession.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/Money.h"
#include "data/ServerTime.h"
#include "documents/Messages.h"
#include "documents/Numbering.h"
#include "masterdata/Books.h"

#include <QSqlRecord>

namespace doc {

QString KindBehaviour::journalAmount(const DocumentSession& s) const { return s.head().payable; }
QString KindBehaviour::journalCash(const DocumentSession& s) const { return s.head().paid; }

DocumentSession::DocumentSession(const DocKind& kind, KindBehaviour& behaviour, const QString& connectionName)
    : m_kind(kind), m_behaviour(behaviour), m_conn(connectionName)
{
    ensureRows(kFreeRows);
}

// ------------------------------------------------------------------ opening

bool DocumentSession::open()
{
    m_strMode = theApp.m_strOpenMode;
    theApp.m_strOpenMode.clear();
    m_serverDate = servertime::now(m_conn).date();
    if (!m_serverDate.isValid())
        m_serverDate = QDate::currentDate();
    m_doc.head.date = m_serverDate;
    LoadSettings();
    if (m_strMode == kModeNew) {
        InitNewDocument();
        return true;
    }
    if (m_strMode == kModeView)
        return LoadPostedDocument();
    if (showBanner)
        showBanner(m_strMode);
    if (m_strMode == kModeReversed)
        return LoadReversedDocument();
    if (m_strMode == kModeDraft && m_kind.drafts)
        return LoadDraftDocument();
    if (m_strMode == kModeTemplate && m_kind.templates)
        return LoadTemplateDocument();
    return true;
}

void DocumentSession::InitNewDocument()
{
    const CRecordset me = m_conn.GetRecordSet(
        Sql("SELECT ygid, ming FROM dian.yuangong WHERE bianhao=:b AND userid=:userid ORDER BY ygid").bind("b", theApp.m_strYgBianhao));
    if (!me.IsEOF()) {
        m_doc.head.clerkYgid = me.toInt("ygid");
        m_doc.head.clerk = me.GetCollect("ming");
        m_doc.head.handler = m_doc.head.clerk;
    }
    // The warehouse bound to this computer, else the account's only one.
    QString wh;
    if (!theApp.m_strShibie.isEmpty())
        wh = m_conn.Scalar(Sql("SELECT cangku FROM dian.cangku WHERE shibie=:s AND userid=:userid").bind("s", theApp.m_strShibie)).toString();
    if (wh.isEmpty()) {
        const CRecordset all = m_conn.GetRecordSet(Sql("SELECT cangku FROM dian.cangku WHERE userid=:userid ORDER BY ckid LIMIT 2"));
        if (all.GetRecordCount() == 1)
            wh = all.GetCollect("cangku");
    }
    m_doc.head.warehouse = wh;
    m_doc.head.date = m_serverDate;
    MakeDocNumber();
}

// ------------------------------------------------------------------ numbering

qint64 DocumentSession::TakeSerialNumber()
{
    // The counter moves only inside the posting or draft transaction.
    m_nSerial = numbering::currentSerial(m_conn, m_kind.name);
    return m_nSerial;
}

void DocumentSession::MakeDocNumber()
{
    TakeSerialNumber();
    m_doc.head.number = numbering::format(m_kind.prefix, m_serverDate, m_nSerial);
}

// ------------------------------------------------------------------ settings

void DocumentSession::LoadSettings()
{
    m_options.clear();
    if (m_kind.settingsGroup.isEmpty())
        return;
    m_conn.ForEach(Sql("SELECT ming FROM dian.shezhi WHERE lei=:lei AND canshu=1 AND userid=:userid").bind("lei", m_kind.settingsGroup),
                   [this](const QSqlRecord& r) {
                       m_options.insert(r.value(0).toString());
                       return true;
                   });
}

// ------------------------------------------------------------------ lines

void DocumentSession::ensureRows(int n)
{
    while (m_doc.lines.size() < n)
        m_doc.lines.append(Line());
}

bool DocumentSession::setProduct(int row, qint64 spid)
{
    const CRecordset p = m_conn.GetRecordSet(
        Sql("SELECT a.spid, a.spming, a.bianma, a.huohao, b.quan, a.fguige, a.guige, a.chandi, a.danwei "
            "FROM dian.shangpin a LEFT JOIN dian.lei b ON b.leiid=a.leiid AND b.userid=a.userid "
            "WHERE a.spid=:spid AND a.userid=:userid")
            .bind("spid", spid));
    if (p.IsEOF())
        return false;
    ensureRows(row + 1);
    Line& l = m_doc.lines[row];
    l = Line();
    l.spid = spid;
    for (const QString& c : kProductColumns)
        l.product.insert(c, p.GetCollect(c));
    const double price = qAbs(m_behaviour.lastPrice(*this, spid));
    l.shu = QStringLiteral("1");
    // Quantity 1: the amount is the price.
    l.jia = numberText(price);
    l.jine = numberText(money::round2(price));
    m_bModified = true;
    UpdateTotalsRow();
    return true;
}

bool DocumentSession::editLine(int row, LineCell cell, const QString& text)
{
    if (row < 0 || row >= m_doc.lines.size() || !m_doc.lines[row].isProduct())
        return false;
    Line& l = m_doc.lines[row];
    LineNumbers n{l.shu, l.jia, l.jine};
    (cell == LineCell::Quantity ? n.quantity : cell == LineCell::Price ? n.price : n.amount) = text;
    if (!recomputeLine(cell, &n)) {
        prompt::info(msg::kNoPriceWithoutQuantity);
        return false;
    }
    l.shu = n.quantity;
    l.jia = n.price;
    l.jine = n.amount;
    m_bModified = true;
    UpdateTotalsRow();
    return true;
}

void DocumentSession::setQuantity(int row, const QString& text) { editLine(row, LineCell::Quantity, text); }
void DocumentSession::setPrice(int row, const QString& text) { editLine(row, LineCell::Price, text); }
bool DocumentSession::setAmount(int row, const QString& text) { return editLine(row, LineCell::Amount, text); }

void DocumentSession::setNote(int row, const QString& text) { m_doc.lines[row].beizhu = text; }

void DocumentSession::clearRow(int row)
{
    if (row < 0 || row >= m_doc.lines.size() || !m_doc.lines[row].isProduct())
        return;
    m_doc.lines.removeAt(row);
    ensureRows(kFreeRows);
    m_bModified = m_doc.productLines() > 0;
    UpdateTotalsRow();
}

double DocumentSession::totalQuantity() const
{
    double q = 0;
    for (const Line& l : m_doc.lines)
        if (l.isProduct())
            q += money::parse(l.shu);
    return q;
}

double DocumentSession::totalAmount() const
{
    double a = 0;
    for (const Line& l : m_doc.lines)
        if (l.isProduct())
            a += money::round2(money::parse(l.jine));
    return money::round2(a);
}

void DocumentSession::UpdateTotalsRow()
{
    m_doc.head.payable = numberText(totalAmount());
    if (!m_bPaidTouched && m_strMode == kModeNew)
        m_doc.head.paid = m_doc.head.payable;
}

// ------------------------------------------------------------------ names

qint64 DocumentSession::partnerId(const QString& name)
{
    if (name.isEmpty())
        return 0;
    return m_conn.Scalar(Sql("SELECT dwid FROM dian.danwei WHERE danwei=:n AND userid=:userid ORDER BY dwid LIMIT 1").bind("n", name)).toLongLong();
}
qint64 DocumentSession::employeeId(const QString& name)
{
    if (name.isEmpty())
        return 0;
    return m_conn.Scalar(Sql("SELECT ygid FROM dian.yuangong WHERE ming=:n AND userid=:userid ORDER BY ygid LIMIT 1").bind("n", name)).toLongLong();
}
qint64 DocumentSession::warehouseId(const QString& name)
{
    if (name.isEmpty())
        return 0;
    return m_conn.Scalar(Sql("SELECT ckid FROM dian.cangku WHERE cangku=:n AND userid=:userid ORDER BY ckid LIMIT 1").bind("n", name)).toLongLong();
}
QString DocumentSession::partnerName(qint64 id)
{
    return m_conn.Scalar(Sql("SELECT danwei FROM dian.danwei WHERE dwid=:id AND userid=:userid").bind("id", id)).toString();
}
QString DocumentSession::employeeName(qint64 id)
{
    return m_conn.Scalar(Sql("SELECT ming FROM dian.yuangong WHERE ygid=:id AND userid=:userid").bind("id", id)).toString();
}
QString DocumentSession::warehouseName(qint64 id)
{
    return m_conn.Scalar(Sql("SELECT cangku FROM dian.cangku WHERE ckid=:id AND userid=:userid").bind("id", id)).toString();
}

// ------------------------------------------------------------------ confirm

namespace {
bool refuse(const Refusal& r, const std::function<void(Field)>& focus)
{
    prompt::info(r.text, r.caption);
    if (focus)
        focus(r.field);
    return false;
}
}

bool DocumentSession::checkLines(Refusal* r)
{
    for (int i = 0; i < m_doc.lines.size(); ++i) {
        const Line& l = m_doc.lines[i];
        if (!l.isProduct())
            continue;
        const QString row = QString::number(i + 1);
        const QString name = l.product.value(QStringLiteral("spming")).toString();
        const QVariant n = m_conn.Scalar(Sql("SELECT count(*) FROM dian.shangpin WHERE spid=:spid AND userid=:userid").bind("spid", l.spid));
        if (n.toLongLong() == 0) {
            *r = {msg::lineProductMissing(row, name), Field::Lines, msg::kErrorCaption};
            return false;
        }
        const double q = money::parse(l.shu);
        if (qAbs(q) < 1e-12) {
            *r = {msg::lineQuantityZero(row, name), Field::Lines, msg::kErrorCaption};
            return false;
        }
        if (q < 0) {
            // A line that moves stock needs a quantity above 0.
            *r = {msg::lineQuantityNegative(row, name), Field::Lines, msg::kErrorCaption};
            return false;
        }
    }
    return true;
}

bool DocumentSession::OnConfirm()
{
    if (!rights::check(m_kind.rightName(), 3))
        return false;
    m_strMemoCopy = m_doc.head.memo;
    if (isReadOnly()) {
        PrintDocument();
        return false;
    }
    UpdateTotalsRow();
    Refusal r = m_behaviour.checkRequired(*this);
    if (r.refused())
        return refuse(r, focusField);
    // Counted product lines, not a "changed" flag: a search that found nothing posts nothing.
    if (m_doc.productLines() == 0)
        return refuse({msg::noGoods(m_kind.goodsNoun), Field::Search}, focusField);

    Header& h = m_doc.head;
    if (m_behaviour.hasPartner()) {
        h.dwid = partnerId(h.partner);
        if (h.dwid == 0)
            return refuse({msg::kUnknownPartner, Field::Partner}, focusField);
    }
    h.handlerYgid = employeeId(h.handler);
    if (h.handlerYgid == 0)
        return refuse({msg::kUnknownHandler, Field::Handler}, focusField);
    h.ckid = warehouseId(h.warehouse);
    if (h.ckid == 0)
        return refuse({msg::kUnknownWarehouse, Field::Warehouse}, focusField);
    if (!books::areOpen(m_conn)) {
        prompt::info(books::kNotOpen);
        if (openBooksDialog)
            openBooksDialog();
        return false;
    }
    if (!checkLines(&r))
        return refuse(r, focusField);
    r = m_behaviour.checkAmounts(*this);
    if (r.refused())
        return refuse(r, focusField);
    if (h.paid.trimmed().isEmpty())
        h.paid = QStringLiteral("0");

    // Questions come before the transaction.
    m_completeOrder = !m_strOrderNumber.isEmpty() && prompt::yes(msg::kCompleteOrder);
    if (!PostDocument())
        return false;
    if (prompt::yes(msg::postedAskPrint(m_kind.name)))
        PrintDocument();
    ResetForNewDocument();
    return true;
}

// ------------------------------------------------------------------ reset

void DocumentSession::clearForm()
{
    Header& h = m_doc.head;
    h.partner.clear();
    h.dwid = 0;
    h.memo.clear();
    h.payable = h.paid = QStringLiteral("0");
    h.date = m_serverDate;
    m_strOrderNumber.clear();
    m_strOpenNumber.clear();
    m_doc.lines.clear();
    ensureRows(kFreeRows);
    m_bModified = false;
    m_bPaidTouched = false;
}

void DocumentSession::ResetForNewDocument()
{
    // Handler, clerk and warehouse stay for the next document.
    clearForm();
    TakeSerialNumber();
    m_doc.head.number = numbering::format(m_kind.prefix, m_doc.head.date, m_nSerial);
    m_strMode.clear();
}

bool DocumentSession::OnSaveAsDraft()
{
    if (m_strMode == kModeView) {
        prompt::info(msg::kPostedNotDraft);
        return false;
    }
    return SaveAsDraft();
}
}
