// Loading and browsing stored documents of a session. Every read goes
// through the kind's tables and the rows of the document's own state.
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "data/Dialect.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/Numbering.h"

namespace doc {

// Reads stored documents into m_doc and steps between posted ones. Opening, browsing and locating
// all go through fillFromRows, which takes the header row where there is one, then the lines of
// the kind's tables, and fails when it finds no document. It writes the header as it goes but
// swaps the line lists in only at the end, so a failed read can leave a changed header. The
// callers then set the number, fetch the memo kept elsewhere and recompute the totals. The number
// to open waits in theApp and is taken once. bannerText gives the notice for a mode, or an empty
// string when the mode has none.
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

namespace {
// A missing column has a negative index. This test lets one reader serve tables with different
// columns: a field whose column is absent keeps the value it had.
bool has(const CRecordset& rs, const char* column) { return rs.columnIndex(QLatin1String(column)) >= 0; }

// The rows of one table of the document, with the names of its products or accounts.
Sql rowsSql(const DocKind& kind, const LineTable& t, const QString& number, const QString& state)
{
    // The filter is built for the alias "a", which both SELECTs below give the document's own
    // table.
    const RowFilter f = documentRows(kind, t.table, number, state, QStringLiteral("a"));
    QString head;
    // A table with a spid column holds product lines; any other is joined to the accounts through
    // km_bianhao. The LEFT JOINs keep a line whose product or account row no longer exists, with
    // empty names. The product's danwei and linshou get sp_ names so that they can't be mixed up
    // with a column of the same name in a.*.
    if (tableHas(t.table, QStringLiteral("spid")))
        head = QStringLiteral("SELECT a.*, p.spming, p.bianma, p.huohao, c.quan, p.fguige, p.guige, p.chandi, "
                              "p.danwei AS sp_danwei, p.linshou AS sp_linshou FROM dian.%1 a "
                              "LEFT JOIN dian.shangpin p ON p.spid=a.spid AND p.userid=a.userid "
                              "LEFT JOIN dian.lei c ON c.leiid=p.leiid AND c.userid=p.userid")
                   .arg(t.table);
    else
        head = QStringLiteral("SELECT a.*, k.kmid AS km_kmid, k.kemu AS km_kemu, k.shuxing AS km_shuxing FROM dian.%1 a "
                              "LEFT JOIN dian.kemu k ON k.bianhao=a.km_bianhao AND k.userid=a.userid")
                   .arg(t.table);
    Sql sql = f.where(head);
    // Ordering by the table's key makes the lines come back in the same sequence on each read.
    sql += QStringLiteral(" ORDER BY a.") + t.key;
    return sql;
}
}

void DocumentSession::storedFigures(Line& l, const CRecordset& rs)
{
    // Figures become text here because a Line holds them as text, as typed ones are. The amount
    // goes through storedAmount, the other figures through numberText.
    if (has(rs, "shu"))
        l.shu = numberText(rs.toDouble("shu"));
    if (has(rs, "jia"))
        l.jia = numberText(rs.toDouble("jia"));
    if (has(rs, "jine"))
        l.jine = storedAmount(rs.toDouble("jine"));
    if (has(rs, "zhekou"))
        l.zhekou = numberText(rs.toDouble("zhekou"));
    if (has(rs, "beizhu"))
        l.beizhu = rs.GetCollect("beizhu");
}

void DocumentSession::headerFromRecord(const CRecordset& rs, bool withClerk)
{
    Header& h = m_doc.head;
    // The dwid is ignored for a kind without a partner, even when its table has the column.
    if (m_behaviour.hasPartner() && has(rs, "dwid")) {
        h.dwid = rs.toInt("dwid");
        h.partner = partnerName(h.dwid);
    }
    // The first column that exists wins, even if its value is 0: ygid1 goes before ygid, and the
    // warehouse below takes ckid before ckid1.
    for (const char* c : {"ygid1", "ygid"})
        if (has(rs, c)) {
            h.handlerYgid = rs.toInt(QLatin1String(c));
            h.handler = employeeName(h.handlerYgid);
            break;
        }
    for (const char* c : {"ckid", "ckid1"})
        if (has(rs, c)) {
            h.ckid = rs.toInt(QLatin1String(c));
            h.warehouse = warehouseName(h.ckid);
            break;
        }
    if (has(rs, "ckid2")) {
        h.ckid2 = rs.toInt("ckid2");
        h.warehouse2 = warehouseName(h.ckid2);
    }
    if (has(rs, "did")) {
        h.did = rs.toInt("did");
        h.store = storeName(h.did);
    }
    if (has(rs, "hyid"))
        h.hyid = rs.toInt("hyid");
    if (has(rs, "fsid")) {
        h.fsid = rs.toInt("fsid");
        h.payMethod = payMethodName(h.fsid);
    }
    if (has(rs, "ldshijian"))
        h.date = QDate::fromString(dialect::dateText(rs.value("ldshijian")), dialect::kDateFormat);
    if (withClerk && has(rs, "ygid2")) {
        h.clerkYgid = rs.toInt("ygid2");
        h.clerk = employeeName(h.clerkYgid);
    }
    // Runs last, so the kind's own reading sees the shared fields already filled and can replace
    // them.
    m_behaviour.headerFromRow(*this, rs);
}

bool DocumentSession::readStored(const QString& number, const QString& state)
{
    // The mode is set before the read and stays set if the read fails. Unlike load, this shows no
    // prompt and leaves m_strOpenNumber and the journal memo alone; the caller has to act on
    // false.
    m_strMode = state == kReversed ? kModeReversed : kModeView;
    if (!fillFromRows(number, state))
        return false;
    m_doc.head.number = number;
    UpdateTotalsRow();
    return true;
}

bool DocumentSession::fillFromRows(const QString& number, const QString& state)
{
    // A template's stored clerk is not read; LoadTemplateDocument puts in the signed-in one.
    const bool withClerk = state != kTemplate;
    // The kind's header row, where it keeps one for this state.
    bool found = false, header = false;
    // What a header row does not keep (the stocktaking's has no entry date
    // and no clerk) its first line gives.
    bool headerDated = false, headerClerk = false;
    // The header table is read if the kind writes its header in this state, or if the table has a
    // guozang column.
    if (!m_kind.headerTable.isEmpty()
        && (m_kind.writesHeaderIn(state) || tableHas(m_kind.headerTable, QStringLiteral("guozang")))) {
        const CRecordset head = m_conn.GetRecordSet(documentRows(m_kind, m_kind.headerTable, number, state)
                                                        .where(QStringLiteral("SELECT * FROM dian.") + m_kind.headerTable));
        // A record set that isn't open means the query failed, which ends the read; an open but
        // empty one only means there is no header row.
        if (!head.IsOpen())
            return false;
        if (!head.IsEOF()) {
            header = true;
            headerDated = has(head, "ldshijian");
            headerClerk = has(head, "ygid2");
            headerFromRecord(head, withClerk);
            if (has(head, "beizhu"))
                m_doc.head.memo = head.GetCollect("beizhu");
            // A kind with lines is there when its lines are.
            found = m_kind.tables.isEmpty();
        }
    }
    QList<Line> lists[2];
    for (const LineTable& t : m_kind.tables) {
        CRecordset rs = m_conn.GetRecordSet(rowsSql(m_kind, t, number, state));
        if (!rs.IsOpen())
            return false;
        if (rs.IsEOF())
            continue;
        // The header comes from the first row of the first table that has rows, and found keeps
        // later tables from overwriting it. This must stay before the loop, which moves the record
        // set past that row.
        if ((!header || m_kind.headerFromLines) && !found)
            headerFromRecord(rs, withClerk);
        if (header && !found) {
            Header& h = m_doc.head;
            if (!headerDated && has(rs, "ldshijian"))
                h.date = QDate::fromString(dialect::dateText(rs.value("ldshijian")), dialect::kDateFormat);
            if (withClerk && !headerClerk && has(rs, "ygid2")) {
                h.clerkYgid = rs.toInt("ygid2");
                h.clerk = employeeName(h.clerkYgid);
            }
        }
        for (; !rs.IsEOF(); rs.MoveNext()) {
            Line l;
            if (has(rs, "spid")) {
                l.spid = rs.toInt("spid");
                // The unit is read from sp_danwei, the name rowsSql gives it, but stored under
                // danwei like the other product columns.
                for (const QString& c : kProductColumns)
                    l.product.insert(c, rs.GetCollect(c == QLatin1String("danwei") ? QStringLiteral("sp_danwei") : c));
                l.product.insert(QStringLiteral("linshou"), rs.toDouble("sp_linshou"));
            }
            if (has(rs, "km_bianhao")) {
                l.account = rs.GetCollect("km_bianhao");
                l.accountName = rs.GetCollect("km_kemu");
                l.extra.insert(QStringLiteral("shuxing"), rs.GetCollect("km_shuxing"));
                l.extra.insert(QStringLiteral("kmid"), rs.toInt("km_kmid"));
            }
            storedFigures(l, rs);
            // The kind's own reading comes after the shared figures, so it can use or replace
            // them.
            m_behaviour.lineFromRow(*this, l, rs);
            // The table says which of the two grids its lines belong to, so several tables may
            // fill one list.
            lists[t.list] << l;
        }
        found = true;
    }
    // For a kind with line tables, a header row without lines counts as not found. By now the
    // header in m_doc may already be changed, which is why browse and OnQuickLocate keep a copy.
    if (!found)
        return false;
    // A stored document shows exactly its lines; a new line is appended.
    m_doc.lines = lists[0];
    m_doc.second = lists[1];
    return true;
}

// Does not set m_strMode. If the document isn't found it warns, asks the window to close where a
// handler is set, and returns false.
bool DocumentSession::load(const QString& state, const QString& number, bool memoFromDraft)
{
    m_strOpenNumber = number;
    m_categoryPaths.reset();  // another document: its lines read the categories anew
    if (!fillFromRows(number, state)) {
        prompt::warning(m_kind.notFoundText);
        if (closeRequested)
            closeRequested();
        return false;
    }
    m_doc.head.number = number;
    // The note of a journal document lives on its journal row, a draft's on
    // its draft row.
    if (memoFromDraft || m_kind.journal) {
        // A draft's note is looked up by number and kind, a journal row's by number alone.
        const Sql memo = memoFromDraft
                             ? Sql("SELECT beizhu FROM dian.caogao WHERE bianhao=:b AND lei=:lei AND userid=:userid").bind("lei", m_kind.name)
                             : Sql("SELECT beizhu FROM dian.liushui WHERE bianhao=:b AND userid=:userid");
        Sql m = memo;
        const QVariant v = m_conn.Scalar(m.bind("b", number));
        // With no value found, the memo read from the document's rows stays.
        if (v.isValid())
            m_doc.head.memo = v.toString();
    }
    UpdateTotalsRow();
    return true;
}

namespace {
// Reading also clears the number, so a later load can't open the same document again by accident.
QString takeOpenNumber()
{
    const QString n = theApp.m_strOpenBianhao;
    theApp.m_strOpenBianhao.clear();
    return n;
}
}

bool DocumentSession::LoadPostedDocument() { return load(kPosted, takeOpenNumber(), false); }
bool DocumentSession::LoadReversedDocument() { return load(kReversed, takeOpenNumber(), false); }
bool DocumentSession::LoadUnsettledDocument() { return load(kUnsettled, takeOpenNumber(), false); }

bool DocumentSession::LoadDraftDocument()
{
    if (!load(kDraft, takeOpenNumber(), true))
        return false;
    // An opened draft counts as modified from the start; a failed load leaves the flag as it was.
    m_bModified = true;
    return true;
}

bool DocumentSession::LoadTemplateDocument()
{
    const QString name = takeOpenNumber();
    // m_strOpenNumber keeps the template's name, while the document itself gets a new number from
    // MakeDocNumber below.
    m_strOpenNumber = name;
    if (!fillFromRows(name, kTemplate)) {
        prompt::warning(m_kind.notFoundText);
        if (closeRequested)
            closeRequested();
        return false;
    }
    // A new document: the signed-in clerk, a fresh number, the note where the kind keeps it.
    const CRecordset me = m_conn.GetRecordSet(
        Sql("SELECT ygid, ming FROM dian.yuangong WHERE bianhao=:b AND userid=:userid ORDER BY ygid").bind("b", theApp.m_strYgBianhao));
    if (!me.IsEOF()) {
        m_doc.head.clerkYgid = me.toInt("ygid");
        m_doc.head.clerk = me.GetCollect("ming");
    }
    // The template's date survives only if the kind keeps it and it is valid; otherwise the
    // server's date is used.
    if (!m_kind.templateKeepsDate || !m_doc.head.date.isValid())
        m_doc.head.date = m_serverDate;
    // The memo is always replaced, so a note that fillFromRows took from a header row doesn't slip
    // into the new document when the kind drops notes.
    m_doc.head.memo = m_behaviour.templateKeepsNote()
                          ? m_conn.Scalar(Sql("SELECT beizhu FROM dian.moban WHERE ming=:m AND lei=:lei AND userid=:userid")
                                              .bind("m", name).bind("lei", m_kind.name)).toString()
                          : QString();
    MakeDocNumber();
    UpdateTotalsRow();
    m_bModified = true;
    return true;
}

// ------------------------------------------------------------------ browsing

bool DocumentSession::browse(bool forward)
{
    // Only a document opened for viewing can be browsed; in other modes the call does nothing and
    // returns false.
    if (m_strMode != kModeView)
        return false;
    // Journal kinds browse the journal's valid rows; the others their header table.
    const QString table = m_kind.journal ? QStringLiteral("liushui") : m_kind.headerTable;
    const QString key = m_kind.journal ? QStringLiteral("lsid") : tableKey(table);
    const QString valid = m_kind.journal ? QStringLiteral(" AND hong=0") : QString();
    // Neighbours are found by row key, not by number, so first the key of the document on screen
    // is needed.
    const qint64 id = m_conn.Scalar(Sql(QStringLiteral("SELECT %2 FROM dian.%1 WHERE bianhao=:b AND lei=:lei AND userid=:userid")
                                            .arg(table, key))
                                        .bind("b", m_doc.head.number).bind("lei", m_kind.name)).toLongLong();
    // Takes the nearest key on the wanted side within the same kind. With journal rows 5, 8 and 9,
    // where 8 has hong=1, going forward from 5 gives 9 and going back from 9 gives 5.
    const QString text = QStringLiteral("SELECT bianhao FROM dian.%1 WHERE lei=:lei AND %2%3:id%4 AND userid=:userid "
                                        "ORDER BY %2 %5 LIMIT 1")
                             .arg(table, key, forward ? QStringLiteral(">") : QStringLiteral("<"), valid,
                                  forward ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    const QVariant next = m_conn.Scalar(Sql(text).bind("lei", m_kind.name).bind("id", id));
    if (!next.isValid()) {
        prompt::plain(forward ? msg::kNoNext : msg::kNoPrevious);
        return false;
    }
    const QString number = next.toString();
    // The copy must be taken before the read, because fillFromRows changes the header before it
    // knows whether the lines exist.
    const Document keep = m_doc;
    if (!fillFromRows(number, kPosted)) {
        m_doc = keep;
        return false;
    }
    showPosted(number);
    return true;
}

// The posted document just read from its rows, under its number and with
// the memo its journal row keeps.
void DocumentSession::showPosted(const QString& number)
{
    m_strOpenNumber = number;
    m_doc.head.number = number;
    if (m_kind.journal) {
        const QVariant memo = m_conn.Scalar(Sql("SELECT beizhu FROM dian.liushui WHERE bianhao=:b AND userid=:userid").bind("b", number));
        if (memo.isValid())
            m_doc.head.memo = memo.toString();
    }
    UpdateTotalsRow();
}

bool DocumentSession::OnPrevDocument() { return browse(false); }
bool DocumentSession::OnNextDocument() { return browse(true); }

bool DocumentSession::OnQuickLocate(const QString& number)
{
    // Drops a number still waiting to be opened, so that a later load doesn't pick it up after the
    // user has gone elsewhere.
    theApp.m_strOpenBianhao.clear();
    const Document keep = m_doc;
    if (!fillFromRows(number, kPosted)) {
        m_doc = keep;
        // The kind's own wording is used if it has one, else the general message. The document on
        // screen has already been restored.
        prompt::warning(m_kind.locateMissingText.isEmpty() ? msg::kNumberUnknown : m_kind.locateMissingText);
        return false;
    }
    showPosted(number);
    return true;
}
}
