/*
 * Opens a document for its screen, fills and edits its lines, keeps its totals current and starts
 * it over for the next one. open() takes the mode a list left in theApp, sets date, settings and
 * payment method, then either prepares a numbered new document or hands over to the loader for
 * that mode. Lines are filled by a product or an account first and edited afterwards through
 * editCell, which tests the text, lets the kind's behaviour answer first and otherwise recomputes
 * quantity, price and amount together. Changes to products, accounts and figures end in
 * UpdateTotalsRow, which derives the booked amount and lets the settled one follow. What differs
 * between kinds comes from m_kind (data) and m_behaviour (calls).
 */
#include "documents/DocumentSession.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "data/Dialect.h"
#include "data/Money.h"
#include "data/ServerTime.h"
#include "documents/Messages.h"
#include "documents/Numbering.h"
#include "documents/PayMethods.h"

#include <QSqlRecord>

namespace doc {

DocumentSession::DocumentSession(const DocKind& kind, KindBehaviour& behaviour, const QString& connectionName)
    : m_kind(kind), m_behaviour(behaviour), m_conn(connectionName)
{
    // The second list gets blank rows only when the kind describes a second grid; otherwise it
    // starts empty.
    ensureRows(m_kind.startRows, 0);
    if (!m_kind.grid2.isEmpty())
        ensureRows(m_kind.startRows, 1);
}

// ------------------------------------------------------------------ opening

bool DocumentSession::open()
{
    // The mode is taken once and the global emptied, so that a screen opened later without a mode
    // starts a new document instead of repeating this one.
    m_strMode = theApp.m_strOpenMode;
    theApp.m_strOpenMode.clear();
    // Must come before InitNewDocument, which puts this date in the header and in the number. An
    // invalid server time falls back to this computer's date.
    m_serverDate = servertime::now(m_conn).date();
    if (!m_serverDate.isValid())
        m_serverDate = QDate::currentDate();
    m_doc.head.date = m_serverDate;
    LoadSettings();
    // A document starts with the account's first payment method.
    if (m_behaviour.hasPayMethod())
        m_doc.head.payMethod = paymethods::first(m_conn);
    // kModeNew is a null string, and QString compares null and empty as equal, so the cleared
    // global counts as new.
    if (m_strMode == kModeNew) {
        InitNewDocument();
        return true;
    }
    if (m_strMode == kModeView)
        return LoadPostedDocument();
    // Reached only by modes other than new and view. The callback is optional and runs before the
    // loader, so it also shows when the load then fails.
    if (showBanner)
        showBanner(m_strMode);
    if (m_strMode == kModeReversed)
        return LoadReversedDocument();
    if (m_strMode == kModeUnsettled && m_kind.writesHeaderIn(kUnsettled))
        return LoadUnsettledDocument();
    if (m_strMode == kModeDraft && m_kind.drafts)
        return LoadDraftDocument();
    if (m_strMode == kModeTemplate && m_kind.templates)
        return LoadTemplateDocument();
    // A mode the kind does not support, or an unknown one, ends here as a success: the form has
    // its blank rows, date and payment method, but no number was made.
    return true;
}

// Warehouses, store and handler are filled in by name only; the clerk gets name and id. A value
// that cannot be found stays as it was, and the number is made last.
void DocumentSession::InitNewDocument()
{
    const CRecordset me = m_conn.GetRecordSet(
        Sql("SELECT ygid, ming FROM dian.yuangong WHERE bianhao=:b AND userid=:userid ORDER BY ygid").bind("b", theApp.m_strYgBianhao));
    if (!me.IsEOF()) {
        m_doc.head.clerkYgid = me.toInt("ygid");
        m_doc.head.clerk = me.GetCollect("ming");
        m_doc.head.handler = m_doc.head.clerk;
    }
    // The warehouse and the store bound to this computer; else the account's
    // only warehouse.
    QString wh;
    // An empty computer mark is skipped, since it would otherwise be compared with the marks
    // stored for warehouses and stores.
    if (!theApp.m_strShibie.isEmpty()) {
        wh = m_conn.Scalar(Sql("SELECT cangku FROM dian.cangku WHERE shibie=:s AND userid=:userid").bind("s", theApp.m_strShibie)).toString();
        if (m_behaviour.hasStore())
            m_doc.head.store = m_conn.Scalar(Sql("SELECT ming FROM dian.dian WHERE shibie=:s AND userid=:userid")
                                                 .bind("s", theApp.m_strShibie)).toString();
    }
    if (wh.isEmpty()) {
        // Two rows are enough to tell "the only one" from "several": with one warehouse it is
        // taken, with two or more the field stays empty for the user to choose.
        const CRecordset all = m_conn.GetRecordSet(Sql("SELECT cangku FROM dian.cangku WHERE userid=:userid ORDER BY ckid LIMIT 2"));
        if (all.GetRecordCount() == 1)
            wh = all.GetCollect("cangku");
    }
    if (m_behaviour.hasWarehouse())
        m_doc.head.warehouse = wh;
    if (m_behaviour.startsWarehouse2())
        m_doc.head.warehouse2 = wh;
    m_doc.head.date = m_serverDate;
    MakeDocNumber();
}

// ------------------------------------------------------------------ numbering

qint64 DocumentSession::TakeSerialNumber()
{
    // The counter moves only inside the posting or draft transaction.
    m_nSerial = numbering::currentSerial(m_conn, m_kind.name);
    // Nothing is reserved by this read. Two screens open at once can show the same number until
    // one of them is saved.
    return m_nSerial;
}

void DocumentSession::MakeDocNumber()
{
    // The serial is read first because format() uses m_nSerial. The date in the number is the
    // server's, whatever entry date the header holds.
    TakeSerialNumber();
    m_doc.head.number = numbering::format(m_kind.prefix, m_serverDate, m_nSerial);
}

// ------------------------------------------------------------------ settings

void DocumentSession::LoadSettings()
{
    // Emptied before the early return, so that a kind without a settings group ends with no switch
    // on. Only switches stored with canshu=1 are kept; a name absent from m_options is off.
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

void DocumentSession::ensureRows(int n, int list)
{
    QList<Line>& l = m_doc.list(list);
    // Only grows the list: rows beyond n stay, and filled lines are not touched.
    while (l.size() < n)
        l.append(Line());
}

namespace {
// The account's category paths as one text (their ids and paths joined by
// two control characters no path holds). Joined to every line's product,
// the category table was read whole for every line on PostgreSQL, whose
// costs rate a scan of a table of a few pages below a look-up by its key
// (220 rows a line on a store with its statistics); read so at the
// document's first product, it is read once a document.
const QString kCategoryPathsColumn = QStringLiteral(", (SELECT %1 FROM dian.lei WHERE userid=:userid) AS lei_all");
// One category as text: its id, the unit separator, its path. COALESCE is needed because joining
// with NULL gives NULL in SQL, which would lose the id together with the missing path.
const QString kCategoryPathText = QStringLiteral("CAST(leiid AS VARCHAR(20)) || :lei_us || COALESCE(quan, '')");
constexpr QChar kUnitSeparator(0x1f), kRecordSeparator(0x1e);
}

// Puts a product on a line, growing the list when the row is past its end. Returns false, with the
// line unchanged, when the account has no such product.
bool DocumentSession::setProduct(int row, qint64 spid, int list)
{
    // The product, its prices and the price the kind remembers for it, in
    // one statement; at the document's first product with the account's
    // category paths (kCategoryPathsColumn).
    const bool categories = !m_categoryPaths;
    // The first placeholder is replaced by itself, so that it is still there for withLastPrice to
    // put the remembered price (jiyi) in. The second becomes the category column, which brings its
    // own leading comma, or nothing.
    Sql read = withLastPrice(*this, QStringLiteral("SELECT a.spid, a.spming, a.bianma, a.huohao, a.leiid, a.fguige, a.guige, a.chandi, "
                                                   "a.danwei, a.linshou, a.huiyuanjia, a.zhekou, a.chengjiao, %1 AS jiyi%2 "
                                                   "FROM dian.shangpin a WHERE a.spid=:spid AND a.userid=:userid")
                                        .arg(QStringLiteral("%1"), categories ? kCategoryPathsColumn.arg(dialect::joinedText(
                                                                                   m_conn.engine(), kCategoryPathText, QStringLiteral(":lei_rs")))
                                                                             : QString()));
    // The two separators are bound only when the category column, the one place that names them,
    // is part of the statement.
    if (categories)
        read.bind("lei_us", QString(kUnitSeparator)).bind("lei_rs", QString(kRecordSeparator));
    const CRecordset p = m_conn.GetRecordSet(read.bind("spid", spid));
    if (p.IsEOF())
        return false;
    if (categories)
        readCategoryPaths(p.GetCollect(QStringLiteral("lei_all")));
    // Looked up after readCategoryPaths, since categoryPath needs the map to exist.
    const QString category = categoryPath(p.value("leiid").toLongLong());
    // Rows are added before the reference is taken: appending may move the list's elements and
    // leave an earlier reference dangling.
    ensureRows(row + 1, list);
    Line& l = m_doc.list(list)[row];
    // A replaced product starts the line again; its note stays.
    const QString note = l.beizhu;
    l = Line();
    l.beizhu = note;
    l.spid = spid;
    // The query returns no quan for the product; that column shows the path of its category.
    for (const QString& c : kProductColumns)
        l.product.insert(c, c == QLatin1String("quan") ? category : p.GetCollect(c));
    // Kept as a number, because editCell reads the retail price from here when it works out a
    // discount.
    l.product.insert(QStringLiteral("linshou"), p.toDouble("linshou"));
    // The kind's own start price wins and brings its discount. Otherwise the remembered price is
    // used without its sign, and the discount is worked out from it against the retail price. The
    // discount is set after startLine, so it overrides one set there.
    const std::optional<KindBehaviour::StartPrice> own = m_behaviour.startPrice(*this, p);
    const double price = own ? own->price : qAbs(p.toDouble("jiyi"));
    m_behaviour.startLine(*this, l, price);
    if (showsDiscount(list))
        l.zhekou = QString::number(own ? own->discount : discountOf(price, p.toDouble("linshou")));
    m_bModified = true;
    UpdateTotalsRow();
    return true;
}

void DocumentSession::readCategoryPaths(const QString& joined)
{
    // Created even when the text is empty, so that an account without categories also counts as
    // read and the next product does not ask again.
    m_categoryPaths.emplace();
    for (const QString& row : joined.split(kRecordSeparator, Qt::SkipEmptyParts))
        if (const qsizetype at = row.indexOf(kUnitSeparator); at > 0)
            m_categoryPaths->insert(row.left(at).toLongLong(), row.mid(at + 1));
}

// The map must have been read before this is called, as it is used without a test. A looked-up
// path is stored even when empty, so an id that is not found is asked for once a document. An id
// of 0 or less asks nothing.
QString DocumentSession::categoryPath(qint64 leiid)
{
    // A category added since the document's first product.
    if (leiid > 0 && !m_categoryPaths->contains(leiid))
        m_categoryPaths->insert(leiid, m_conn.Scalar(Sql("SELECT quan FROM dian.lei WHERE leiid=:id AND userid=:userid").bind("id", leiid))
                                           .toString());
    return m_categoryPaths->value(leiid);
}

namespace {
// An account's columns a line takes, and which of the kind's accounts a typed
// name or code means (the text bound twice under two names: one name used
// twice sends SQLite's driver down its slow binding path).
const QString kAccountRead = QStringLiteral("SELECT kmid, bianhao, kemu, shuxing FROM dian.kemu ");
// `columns` must end in a space, as the WHERE is appended directly. When the text is one account's
// name and another's code, or a name occurs twice, the lowest kmid wins.
Sql accountOfText(const QString& columns, const QString& text, const QString& direction)
{
    return Sql(columns + QStringLiteral("WHERE (kemu=:t OR bianhao=:t2) AND lei=:lei AND userid=:userid ORDER BY kmid LIMIT 1"))
        .bind("t", text).bind("t2", text).bind("lei", direction);
}
}

qint64 DocumentSession::accountByText(const QString& text)
{
    // Empty text means no account, so 0 is returned without asking the database.
    if (text.isEmpty())
        return 0;
    return m_conn.Scalar(accountOfText(QStringLiteral("SELECT kmid FROM dian.kemu "), text, m_kind.ledgerDirection)).toLongLong();
}

bool DocumentSession::setAccount(int row, qint64 kmid, int list)
{
    // Found by key alone: unlike setAccountByText, this does not test that the account belongs to
    // the kind's ledger direction.
    return placeAccount(row, list, m_conn.GetRecordSet(Sql(kAccountRead + QStringLiteral("WHERE kmid=:id AND userid=:userid")).bind("id", kmid)));
}

bool DocumentSession::setAccountByText(int row, const QString& text, int list)
{
    return !text.isEmpty() && placeAccount(row, list, m_conn.GetRecordSet(accountOfText(kAccountRead, text, m_kind.ledgerDirection)));
}

// The shared end of both ways to choose an account. An empty record set returns false and leaves
// the line as it was.
bool DocumentSession::placeAccount(int row, int list, const CRecordset& k)
{
    if (k.IsEOF())
        return false;
    ensureRows(row + 1, list);
    Line& l = m_doc.list(list)[row];
    // The whole line starts again, its note included, whereas setProduct keeps the note. With spid
    // back at 0 it is an account line, even if it held a product before.
    l = Line();
    l.account = k.GetCollect("bianhao");
    l.accountName = k.GetCollect("kemu");
    l.extra.insert(QStringLiteral("kmid"), k.toInt("kmid"));
    l.extra.insert(QStringLiteral("shuxing"), k.GetCollect("shuxing"));
    l.jine = QStringLiteral("0");
    m_bModified = true;
    UpdateTotalsRow();
    return true;
}

// The row after the last filled one. Gaps are not reused: with rows filled, blank, filled, blank
// the result is 3. It can equal the list's size, which setProduct and placeAccount handle by
// adding rows.
int DocumentSession::nextFreeRow(int list) const
{
    const QList<Line>& lines = m_doc.list(list);
    int row = int(lines.size());
    while (row > 0 && !lines[row - 1].isFilled())
        --row;
    return row;
}

// The one way in for typed cells, also for the setters below. False means nothing was taken over;
// a blank row is refused because a line needs its product or account first.
bool DocumentSession::editCell(int list, int row, const QString& field, const QString& text)
{
    QList<Line>& lines = m_doc.list(list);
    if (row < 0 || row >= lines.size() || !lines[row].isFilled())
        return false;
    Line& l = lines[row];
    // Refused as typed: the line keeps what it had.
    if (const QString refusal = cellRefusal(l, list, row, field, text); !refusal.isEmpty()) {
        prompt::warning(refusal, msg::kErrorCaption);
        return false;
    }
    // Three answers: no value means the field is not the kind's own and the shared handling goes
    // on; true means it was changed; false means it was refused, and the shared handling must not
    // try it again.
    if (const std::optional<bool> done = m_behaviour.editCell(*this, l, field, text)) {
        if (*done) {
            m_bModified = true;
            UpdateTotalsRow();
        }
        return *done;
    }
    if (field == QLatin1String("beizhu")) {
        // A note changes no figure, so the totals are not recomputed.
        l.beizhu = text;
        return true;
    }
    // The retail price is the product's: a line never changes it.
    if (field == QLatin1String("linshou")) {
        prompt::warning(msg::kRetailPriceFixed);
        return false;
    }
    const LineCell cell = field == QLatin1String("shu")      ? LineCell::Quantity
                          : field == QLatin1String("jia")    ? LineCell::Price
                          : field == QLatin1String("jine")   ? LineCell::Amount
                          : field == QLatin1String("zhekou") ? LineCell::Discount
                                                             : LineCell::Other;
    // Other fields cannot be edited here, nor can a discount in a list whose grid has no discount
    // column.
    if (cell == LineCell::Other || (cell == LineCell::Discount && !showsDiscount(list)))
        return false;
    // The figures are worked on as a copy, so a refused recomputation leaves the line exactly as
    // it was.
    LineNumbers n{l.shu, l.jia, l.jine};
    if (showsDiscount(list)) {
        // Only a list that shows a discount gives the recomputation its retail price and the
        // rounding switch; without them it works on quantity, price and amount alone.
        n.discounted = true;
        n.discount = l.zhekou;
        n.retail = l.product.value(QStringLiteral("linshou")).toDouble();
        n.roundDeal = option(QStringLiteral("成交价抹零"));
    }
    (cell == LineCell::Quantity ? n.quantity
     : cell == LineCell::Price  ? n.price
     : cell == LineCell::Amount ? n.amount
                                : n.discount) = text;
    // `cell` tells which figure was typed, so that the others are fitted to it. The line is
    // written back only after this succeeds.
    if (!recomputeLine(cell, &n)) {
        prompt::warning(msg::kNoPriceWithoutQuantity);
        return false;
    }
    l.shu = n.quantity;
    l.jia = n.price;
    l.jine = n.amount;
    if (n.discounted)
        l.zhekou = n.discount;
    m_bModified = true;
    UpdateTotalsRow();
    return true;
}

bool DocumentSession::showsDiscount(int list) const
{
    // Decided by the grid's description alone, so a hidden discount column counts as well.
    for (const GridColumn& c : m_kind.gridOf(list))
        if (c.field == QLatin1String("zhekou"))
            return true;
    return false;
}

bool DocumentSession::editLine(int row, LineCell cell, const QString& text)
{
    // Works on list 0 only. A cell that is not quantity, price or amount is taken as the discount,
    // so LineCell::Other must not be passed.
    const char* field = cell == LineCell::Quantity ? "shu"
                        : cell == LineCell::Price  ? "jia"
                        : cell == LineCell::Amount ? "jine"
                                                   : "zhekou";
    return editCell(0, row, QLatin1String(field), text);
}

// These setters drop the result of the edit, except setAmount; a caller that must know of a
// refusal uses that one or editCell.
void DocumentSession::setQuantity(int row, const QString& text) { editLine(row, LineCell::Quantity, text); }
void DocumentSession::setPrice(int row, const QString& text) { editLine(row, LineCell::Price, text); }
bool DocumentSession::setAmount(int row, const QString& text) { return editLine(row, LineCell::Amount, text); }
void DocumentSession::setNote(int row, const QString& text) { editCell(0, row, QStringLiteral("beizhu"), text); }

void DocumentSession::clearRow(int row, int list)
{
    QList<Line>& lines = m_doc.list(list);
    if (row < 0 || row >= lines.size() || !lines[row].isFilled())
        return;
    // The row goes, the rows below moving up; a grid keeps one line row.
    lines.removeAt(row);
    ensureRows(1, list);
    // productLines counts both lists, so the document stays modified while either of them still
    // has a filled line.
    m_bModified = m_doc.productLines() > 0;
    UpdateTotalsRow();
}

QString DocumentSession::cellText(const Line& l, const QString& field) const
{
    // The kind answers first. A null string means the field is not its own; an empty but non-null
    // one is an answer and shows a blank cell.
    const QString own = m_behaviour.cellText(*this, l, field);
    if (!own.isNull())
        return own;
    if (field == QLatin1String("shu")) return l.shu;
    if (field == QLatin1String("jia")) return l.jia;
    if (field == QLatin1String("jine")) return l.jine;
    if (field == QLatin1String("beizhu")) return l.beizhu;
    if (field == QLatin1String("zhekou")) return l.zhekou;
    if (field == QLatin1String("book")) return l.book;
    if (field == QLatin1String("account")) return l.account;
    if (field == QLatin1String("accountName")) return l.accountName;
    if (field == QLatin1String("linshou"))
        return l.isProduct() ? numberText(l.product.value(field).toDouble()) : QString();
    // The product's value comes before the kind's own column of the same name; a field neither has
    // gives an empty text.
    return l.product.value(field, l.extra.value(field)).toString();
}

double DocumentSession::totalQuantity(int list) const
{
    double q = 0;
    for (const Line& l : m_doc.list(list))
        if (l.isFilled())
            q += money::quantity(l.shu);
    // Rounded again after adding, because doubles leave a residue: 0.1 + 0.2 adds up to
    // 0.30000000000000004.
    return money::round4(q);
}

double DocumentSession::columnTotal(int list, const QString& field) const
{
    // Quantity and amount use their own totals, so that a totals row agrees with the figures used
    // elsewhere. Other columns are read through cellText, which lets the kind's own columns be
    // added up too.
    if (field == QLatin1String("shu"))
        return totalQuantity(list);
    if (field == QLatin1String("jine"))
        return totalAmount(list);
    double t = 0;
    for (const Line& l : m_doc.list(list))
        if (l.isFilled())
            t += money::parse(cellText(l, field));
    return money::round6(t);
}

double DocumentSession::totalAmount(int list) const
{
    double a = 0;
    for (const Line& l : m_doc.list(list))
        if (l.isFilled())
            a += money::amount(l.jine);
    return money::round2(a);
}

// To be called after a change to the lines. It resets the booked amount from them and then decides
// whether the settled amount goes along.
void DocumentSession::UpdateTotalsRow()
{
    m_doc.head.payable = numberText(money::round2(m_behaviour.payableFromLines(*this)));
    // Follows only until the user settles an amount of their own. With 20 booked, paid shows 20;
    // typed as 15, it stays 15 when the lines grow to 30. If they come down to 15 and the kind
    // follows while equal, the mark is lifted and paid goes along with the next change.
    if (!m_bPaidTouched && (m_strMode == kModeNew || (m_strMode == kModeDraft && m_behaviour.paidFollowsInDraft())))
        m_doc.head.paid = m_doc.head.payable;
    // A settled amount that came to read as the booked one follows it again.
    if (m_behaviour.paidFollowsWhileEqual())
        m_bPaidTouched = m_doc.head.paid != m_doc.head.payable;
}

void DocumentSession::typePaid(const QString& text)
{
    m_doc.head.paid = text;
    // The texts are compared: "20.00" against "20" was typed apart.
    m_bPaidTouched = !m_behaviour.paidFollowsWhileEqual() || text != m_doc.head.payable;
}

void DocumentSession::touchPaid()
{
    // Marks the settled amount as the user's without changing its text. Kinds that follow while
    // equal ignore this, since for them only the comparison of the texts counts.
    if (!m_behaviour.paidFollowsWhileEqual())
        m_bPaidTouched = true;
}

// ------------------------------------------------------------------ names

namespace {
// Returns 0 for an empty name; of several rows with the same name the lowest key is taken. Table
// and column names become part of the statement's text, so they must be constants of the code;
// only the name is bound.
qint64 idOf(CAdoConn& conn, const char* table, const char* key, const char* nameColumn, const QString& name)
{
    if (name.isEmpty())
        return 0;
    return conn.Scalar(Sql(QStringLiteral("SELECT %2 FROM dian.%1 WHERE %3=:n AND userid=:userid ORDER BY %2 LIMIT 1")
                               .arg(QLatin1String(table), QLatin1String(key), QLatin1String(nameColumn)))
                           .bind("n", name))
        .toLongLong();
}

QString nameOf(CAdoConn& conn, const char* table, const char* key, const char* nameColumn, qint64 id)
{
    // An id of 0 stands for "none chosen" and gives an empty name without a query.
    if (id == 0)
        return QString();
    return conn.Scalar(Sql(QStringLiteral("SELECT %3 FROM dian.%1 WHERE %2=:id AND userid=:userid")
                               .arg(QLatin1String(table), QLatin1String(key), QLatin1String(nameColumn)))
                           .bind("id", id))
        .toString();
}
}

// The name column differs by table: danwei and cangku hold it in a column named like the table,
// yuangong and dian in ming, spxsfangshi in fangshi.
qint64 DocumentSession::partnerId(const QString& name) { return idOf(m_conn, "danwei", "dwid", "danwei", name); }
qint64 DocumentSession::employeeId(const QString& name) { return idOf(m_conn, "yuangong", "ygid", "ming", name); }
qint64 DocumentSession::warehouseId(const QString& name) { return idOf(m_conn, "cangku", "ckid", "cangku", name); }
qint64 DocumentSession::storeId(const QString& name) { return idOf(m_conn, "dian", "did", "ming", name); }
qint64 DocumentSession::payMethodId(const QString& name) { return idOf(m_conn, "spxsfangshi", "fsid", "fangshi", name); }
QString DocumentSession::partnerName(qint64 id) { return nameOf(m_conn, "danwei", "dwid", "danwei", id); }
QString DocumentSession::employeeName(qint64 id) { return nameOf(m_conn, "yuangong", "ygid", "ming", id); }
QString DocumentSession::warehouseName(qint64 id) { return nameOf(m_conn, "cangku", "ckid", "cangku", id); }
QString DocumentSession::storeName(qint64 id) { return nameOf(m_conn, "dian", "did", "ming", id); }
QString DocumentSession::payMethodName(qint64 id) { return nameOf(m_conn, "spxsfangshi", "fsid", "fangshi", id); }

// ------------------------------------------------------------------ reset

void DocumentSession::clearForm()
{
    // Clears what belongs to one document. Handler, clerk, store, warehouses, payment method and
    // number are left alone, so a caller that needs a fresh number must set it afterwards.
    Header& h = m_doc.head;
    h.partner.clear();
    h.dwid = 0;
    h.member.clear();
    h.hyid = 0;
    h.memo.clear();
    h.extra.clear();
    h.payable = h.paid = QStringLiteral("0");
    h.date = m_serverDate;
    m_strOrderNumber.clear();
    m_strOpenNumber.clear();
    // Answers given and shortages allowed hold for one document only; kept, they would silence the
    // same questions for the next.
    m_answers.clear();
    m_allowedShortages.clear();
    // Forces the next document's first product to read the category paths again, so that changed
    // paths show up.
    m_categoryPaths.reset();
    m_doc.lines.clear();
    m_doc.second.clear();
    ensureRows(m_kind.startRows, 0);
    if (!m_kind.grid2.isEmpty())
        ensureRows(m_kind.startRows, 1);
    m_bModified = false;
    m_bPaidTouched = false;
}

void DocumentSession::ResetForNewDocument()
{
    // Handler, clerk, store and warehouses stay for the next document; so
    // do the partner and the entry date where the kind keeps them.
    const Header before = m_doc.head;
    // The header is copied before this call because the call wipes the partner and the entry date,
    // which some kinds get back below.
    clearForm();
    if (m_behaviour.keepsEntryDate() && before.date.isValid())
        m_doc.head.date = before.date;
    if (m_behaviour.keepsPartner()) {
        m_doc.head.partner = before.partner;
        m_doc.head.dwid = before.dwid;
    }
    // The serial the unit just left on the counter where it knows it: the
    // number the counter shows now, without asking again.
    if (m_counterAfterUnit != 0)
        m_nSerial = m_counterAfterUnit;
    else
        TakeSerialNumber();
    // Zero means "not known". The value serves one reset; a later one without a new unit asks the
    // counter again.
    m_counterAfterUnit = 0;
    // Formatted after the date was settled, so an entry date the kind keeps is also the date in
    // the new number.
    m_doc.head.number = numbering::format(m_kind.prefix, m_doc.head.date, m_nSerial);
    // Back in the new mode, which lets the settled amount follow the booked one again in
    // UpdateTotalsRow.
    m_strMode.clear();
}

QString DocumentSession::firstPayMethod()
{
    // None when the confirm asked (or no confirm yet): asked now.
    if (m_firstPayMethod.isEmpty())
        m_firstPayMethod = paymethods::first(m_conn);
    // Kept once found. An empty result is not remembered as an answer, so the next call asks
    // again.
    return m_firstPayMethod;
}

bool DocumentSession::OnSaveAsDraft()
{
    // Only a document opened in "view" is refused; the other modes go on to SaveAsDraft.
    if (m_strMode == kModeView) {
        prompt::warning(msg::kPostedNotDraft);
        return false;
    }
    return SaveAsDraft();
}
}
