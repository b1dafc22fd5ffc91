/*
 * Stores one document of a given kind through the same session calls a screen uses, then leaves it
 * as a draft, a template, a posted or a reversed document. StoredKind joins two behaviours:
 * TableKind, which derives the form's fields from the table columns and skips the checks, and the
 * kind's own, asked only for its extra columns. storedDocument() opens a session on it, lets
 * fill() complete the form and then saves or posts. The number or name it returns is what a test
 * needs to open the document again.
 */
#include "StoredDocuments.h"
#include "DocFixture.h"
#include "data/AdoConn.h"
#include "data/Money.h"
#include "data/UnitOfWork.h"
#include "data/schema/TableDef.h"
#include "documents/DocKind.h"
#include "documents/DocumentSession.h"
#include "documents/KindBehaviour.h"
#include "documents/KindBehaviours.h"
#include "documents/LineLayout.h"
#include "documents/Reversal.h"
#include "support/ScriptedPrompter.h"

#include <memory>

namespace docfixture {
// Looks through the line tables first and then the header table, which some kinds do not have.
bool TableKind::anyTableHas(const char* column) const
{
    for (const doc::LineTable& t : m_kind.tables)
        if (doc::tableHas(t.table, QLatin1String(column)))
            return true;
    return !m_kind.headerTable.isEmpty() && doc::tableHas(m_kind.headerTable, QLatin1String(column));
}

// A kind without line tables has nothing to add up, so the amount typed in the header counts.
// Otherwise the first list alone makes the total, even for a kind with two lists.
double TableKind::payableFromLines(const doc::DocumentSession& s) const
{
    return m_kind.tables.isEmpty() ? money::parse(s.head().payable) : s.totalAmount(0);
}

namespace {
// The columns the kind's own screen writes beside the common ones.
class StoredKind : public TableKind {
public:
    explicit StoredKind(const doc::DocKind& k) : TableKind(k), m_own(doc::behaviourFor(k.name)) {}

    QVariantMap lineColumns(const doc::DocumentSession& s, const doc::Line& l, int list) const override
    {
        // m_own is null for a kind that has no behaviour of its own; its rows then get just the
        // common columns.
        return m_own ? m_own->lineColumns(s, l, list) : QVariantMap{};
    }
    QVariantMap headerColumns(const doc::DocumentSession& s) const override
    {
        return m_own ? m_own->headerColumns(s) : QVariantMap{};
    }

private:
    std::unique_ptr<doc::KindBehaviour> m_own;
};

bool fill(doc::DocumentSession& s, const StoredKind& b)
{
    doc::Header& h = s.head();
    if (b.hasPartner())
        h.partner = QStringLiteral("供货商甲");
    h.handler = QStringLiteral("张三");
    if (b.hasWarehouse())
        h.warehouse = QStringLiteral("总仓");
    if (b.hasWarehouse2())
        h.warehouse2 = QStringLiteral("分仓");
    if (b.hasStore())
        h.store = QStringLiteral("总店");
    h.hyid = ids().member;
    for (const doc::LineTable& t : s.kind().tables) {
        if (doc::tableHas(t.table, QStringLiteral("spid"))) {
            // The product goes in first, because placing one starts the line again and would undo
            // a quantity or price set earlier. 2 at 3.5 makes 7, the same amount as the account
            // line below.
            if (!s.setProduct(0, ids().product, t.list) || !s.editCell(t.list, 0, QStringLiteral("shu"), QStringLiteral("2"))
                || !s.editCell(t.list, 0, QStringLiteral("jia"), QStringLiteral("3.5")))
                return false;
            s.document().list(t.list)[0].book = QStringLiteral("1");
        } else {
            doc::Line& l = s.document().list(t.list)[0];
            l.account = QStringLiteral("Z009");
            l.accountName = QStringLiteral("杂费");
            l.shu = QStringLiteral("1");
            l.jine = QStringLiteral("7");
        }
    }
    // Without lines, payableFromLines() reads this header amount back, so it has to be set here.
    if (s.kind().tables.isEmpty())
        h.payable = h.paid = QStringLiteral("50");
    // Values written straight into a line bypass editCell(), so the totals are brought up to date
    // before anything is saved.
    s.UpdateTotalsRow();
    return true;
}
}

QString storedDocument(const doc::DocKind& kind, const QString& state, QString* why)
{
    QString dummy;
    QString& error = why ? *why : dummy;
    // The account lines need an existing account, and the count keeps a second call from adding it
    // twice.
    if (count(QStringLiteral("kemu"), QStringLiteral("bianhao='Z009'")) == 0
        && !exec("INSERT INTO dian.kemu (userid, lei, bianhao, kemu, beizhu, shuxing, moren) VALUES (1, '支出', 'Z009', '杂费', '', '', 0)")) {
        error = QStringLiteral("no account Z009");
        return {};
    }
    StoredKind b(kind);
    ScriptedPrompter p;  // the print question answered No
    doc::DocumentSession s(kind, b);
    s.open();
    if (!fill(s, b)) {
        error = QStringLiteral("the line was refused: ") + p.last();
        return {};
    }
    if (state == doc::kDraft) {
        // Taken before saving, because a saved draft moves the form on to the next number.
        const QString number = s.head().number;
        if (!s.SaveAsDraft())
            error = QStringLiteral("draft not saved: ") + p.last();
        // Success is judged by an empty error, so *why must be empty when the call is made.
        return error.isEmpty() ? number : QString();
    }
    if (state == doc::kTemplate) {
        const QString name = QStringLiteral("模板") + kind.name;
        if (!s.SaveAsTemplate(name))
            error = QStringLiteral("template not saved: ") + p.last();
        return error.isEmpty() ? name : QString();
    }
    if (!s.OnConfirm()) {
        error = QStringLiteral("not posted: ") + p.last();
        return {};
    }
    CAdoConn conn;
    // A journal kind finds its new number in liushui, any other in its header table; the highest
    // key is the row just posted.
    const QString number = conn.Scalar(Sql(QStringLiteral("SELECT bianhao FROM dian.%1 WHERE userid=:userid ORDER BY %2 DESC LIMIT 1")
                                               .arg(kind.journal ? QStringLiteral("liushui") : kind.headerTable,
                                                    kind.journal ? QStringLiteral("lsid") : doc::tableKey(kind.headerTable))))
                               .toString();
    if (state == doc::kReversed) {
        // The rows and the journal flagged as a reversal leaves them.
        doc::reversal::Context c{conn, kind, number};
        // One unit holds both flags, and it is committed only when the lines and the journal row
        // have each been marked. Stock and money stay as posted, since no movement is undone here.
        UnitOfWork u(conn);
        if (!doc::reversal::flagLines(c, &error)
            || !conn.ExecuteSQL(Sql("UPDATE dian.liushui SET hong=1 WHERE bianhao=:b AND userid=:userid").bind("b", number))
            || !u.commit()) {
            error = QStringLiteral("not reversed: ") + error;
            return {};
        }
    }
    return number;
}
}
