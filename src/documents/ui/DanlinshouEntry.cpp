// The counter dialog's entry: lines, the header pickers and the keyboard.
#include "documents/ui/DanlinshouDlg.h"
#include "controls/ui/HelpPage.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/ui/FuzhuDlg.h"
#include "data/Money.h"
#include "data/schema/Defaults.h"
#include "documents/PayMethods.h"
#include "documents/retail/RetailReceipt.h"
#include "documents/retail/RetailTexts.h"
#include "printing/ui/ReceiptOutput.h"
#include "printing/ui/XiaopiaoDlg.h"
#include "documents/ui/DocumentGrid.h"
#include "documents/ui/EditorParts.h"
#include "documents/ui/HyczkDlg.h"
#include "documents/retail/CashDrawer.h"
#include "controls/ui/picker/DjksczDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

using namespace docedit;

// ------------------------------------------------------------------ lines

const PickerSpec& CDanlinshouDlg::productPicker() const { return kProductPicker; }

// Shared end of a product search. An empty list adds nothing but still redraws the lines, so a
// search without a hit and an empty pick need no case of their own.
void CDanlinshouDlg::placeProducts(const QList<qint64>& spids)
{
    for (qint64 spid : spids)
        m_counter.addProduct(spid);
    refreshLines();
}

// The number of hits decides the path: one product goes straight onto the sale, several go through
// the picker, none leaves the lines as they are. Three hits with two ticked add two products.
void CDanlinshouDlg::SearchProduct()
{
    // The form goes into the header first, because the warehouse looked up below comes from head()
    // and must be the one now on the screen.
    readForm();
    m_entry->setText(wildcards(m_entry->text()));
    const QString text = m_entry->text();
    QList<qint64> found = m_counter.search(text, searchBy());
    if (found.size() > 1) {
        // Several products: the picker, several may be ticked.
        QList<qint64> chosen;
        const qint64 ckid = m_counter.session().warehouseId(m_counter.head().warehouse);
        for (const QString& id : pick(this, productPicker(), text, QString(), QString::number(ckid)))
            chosen << id.toLongLong();
        found = chosen;
    }
    placeProducts(found);
    m_entry->setFocus();
    // The text stays but is selected, so the next scan overwrites it instead of being appended.
    m_entry->selectAll();
}

void CDanlinshouDlg::ApplyReceivedAmount()
{
    // Typed header fields must reach the counter before the amount is applied, and the lines are
    // redrawn afterwards because the amount may change them.
    readForm();
    m_counter.applyReceivedAmount(m_received->text());
    refreshLines();
    m_received->selectAll();
}

void CDanlinshouDlg::OnDblClickGrid(int row, int column)
{
    // The checks run in this order: an editable cell of a filled line is left to the grid, a
    // read-only sale gives its reason, and only then may a product column open the picker. An
    // empty line fails isFilled(), so its product column still gets that far.
    const QList<doc::Line>& lines = m_counter.lines();
    // A line's figure: the grid opens the cell, or says why it stays shut.
    if (row < lines.size() && lines[row].isFilled() && m_grid->isEditableAt(column))
        return;
    if (const QString refusal = m_counter.readOnlyText(); !refusal.isEmpty()) {
        prompt::warning(refusal);
        return;
    }
    if (!m_grid->isProductColumn(column))
        return;
    // The product columns choose this line's product.
    readForm();
    const qint64 ckid = m_counter.session().warehouseId(m_counter.head().warehouse);
    const QStringList ids = pick(this, productPicker(), QString(), QStringLiteral("dlg"), QString::number(ckid));
    if (ids.isEmpty())
        return;
    // One line holds one product, so only the first id picked is used, and it goes to the clicked
    // row where SearchProduct calls addProduct without naming a row.
    m_counter.setProduct(row, ids.first().toLongLong());
    refreshLines();
}

void CDanlinshouDlg::OnClearRow()
{
    if (m_counter.mode() != doc::kModeNew)
        return;
    // currentRow() is -1 while no cell is current; qMax turns that into 0, so the first line is
    // then the one cleared.
    const int row = qMax(0, m_grid->lines()->currentRow());
    m_counter.clearRow(row);
    refreshLines();
}

void CDanlinshouDlg::OnAddRow()
{
    // Asks for one row more than there are now: with 10 lines, ensureRows gets 11.
    m_counter.session().ensureRows(int(m_counter.lines().size()) + 1);
    refreshLines();
}

void CDanlinshouDlg::OnSumRows()
{
    // Only the panel is redrawn, since this recomputes the sums and leaves the lines' own figures
    // alone.
    m_counter.updateTotals();
    refreshPanel();
}

void CDanlinshouDlg::OnRoundOff()
{
    m_counter.setRoundOff(m_roundOff->isChecked());
    refreshPanel();
}

// ------------------------------------------------------------------ header

QLineEdit* CDanlinshouDlg::fieldOf(Query q) const
{
    switch (q) {
    case Query::Store: return m_store;
    case Query::Handler: return m_handler;
    case Query::Warehouse: return m_warehouse;
    case Query::Member: return m_member;
    }
    return m_member;
}

// Moves the single 查询 button between the header rows. The field must have its row in m_boxes:
// value() gives a null pointer for an unknown key, and the result is used unchecked.
void CDanlinshouDlg::setQueryField(Query q)
{
    // m_query is set together with the button's place, so OnQuery serves the field the button is
    // seen beside.
    m_query = q;
    // 查询 stands beside the field it serves, and Tab goes from the field to it.
    for (QHBoxLayout* box : std::as_const(m_boxes))
        box->removeWidget(m_btnQuery);
    m_boxes.value(fieldOf(q))->addWidget(m_btnQuery);
    setTabOrder(fieldOf(q), m_btnQuery);
    m_btnQuery->show();
}

void CDanlinshouDlg::activateField(QObject* field)
{
    // Outside a new sale, entering a field leaves 查询 where it is; F2 calls setQueryField directly
    // and so is not held back by this check.
    if (m_counter.mode() != doc::kModeNew)
        return;
    for (Query q : {Query::Store, Query::Handler, Query::Warehouse, Query::Member})
        if (field == fieldOf(q))
            setQueryField(q);
}

// Runs the picker for the field in m_query. Store, handler and warehouse look up the name of the
// first id picked and write it to both header and box, so the two agree without another readForm;
// an empty pick or an empty name changes neither. The member goes the other way, from the box into
// the header.
void CDanlinshouDlg::OnQuery()
{
    readForm();
    doc::DocumentSession& s = m_counter.session();
    doc::Header& h = m_counter.head();
    switch (m_query) {
    case Query::Store: {
        if (!m_counter.option(retail::msg::kEditStore)) {
            prompt::warning(retail::msg::kStoreFixed);
            return;
        }
        const QStringList ids = pick(this, kStorePicker, QString(), QString(), QStringLiteral("0"));
        if (const QString name = ids.isEmpty() ? QString() : s.storeName(ids.first().toLongLong()); !name.isEmpty()) {
            h.store = name;
            m_store->setText(name);
            m_store->setFocus();
        }
        break;
    }
    case Query::Handler: {
        const QStringList ids = pick(this, kHandlerPicker, QString(), QString(), QStringLiteral("0"));
        if (const QString name = ids.isEmpty() ? QString() : s.employeeName(ids.first().toLongLong()); !name.isEmpty()) {
            h.handler = name;
            // The id is kept beside the name, and the clerk test below copies both. With clerkYgid
            // 0, picking employee 12 makes 12 handler and clerk; a clerk 7 already set stays 7.
            h.handlerYgid = ids.first().toLongLong();
            m_handler->setText(name);
            // A sale without a clerk takes the handler as its clerk.
            if (h.clerkYgid == 0) {
                h.clerkYgid = h.handlerYgid;
                h.clerk = name;
                m_clerk->setText(name);
            }
            m_handler->setFocus();
        }
        break;
    }
    case Query::Warehouse: {
        const QStringList ids = pick(this, kWarehousePicker, QString(), QString(), QStringLiteral("0"));
        if (const QString name = ids.isEmpty() ? QString() : s.warehouseName(ids.first().toLongLong()); !name.isEmpty()) {
            h.warehouse = name;
            m_warehouse->setText(name);
            m_warehouse->setFocus();
        }
        break;
    }
    case Query::Member: {
        m_member->setText(wildcards(m_member->text()));
        const QStringList ids = pick(this, kMemberPicker, m_member->text(), QString(), QStringLiteral("0"));
        if (!ids.isEmpty()) {
            // The picker returns hyid, while the member box holds the card number, so the number
            // is fetched first. If none is found, the typed text stays.
            const QString card = s.conn()
                                     .Scalar(Sql("SELECT bianhao FROM dian.hy WHERE hyid=:id AND userid=:userid")
                                                 .bind("id", ids.first().toLongLong()))
                                     .toString();
            if (!card.isEmpty())
                m_member->setText(card);
        }
        // Only the box was changed above; this second read carries the member into the header.
        readForm();
        break;
    }
    }
    UpdateButtonsForMode();
}

void CDanlinshouDlg::OnConfigColumns()
{
    // The counter's switches are the account's: 配置销售单据 at level 3.
    if (!rights::check(paymethods::kSettingsRight, rights::Operate))
        return;
    // The result of exec() is not looked at: settings are reloaded however the dialog closes.
    // LoadSettings has to come before the columns, the totals and the redraw, or these would still
    // work from the old switches.
    CFuzhuDlg dlg(m_counter.session().kind().settingsGroup, paymethods::kSettingsRight, this);
    dlg.exec();
    m_counter.session().LoadSettings();
    applyColumnSettings();
    m_counter.updateTotals();
    refreshLines();
    UpdateButtonsForMode();
}

void CDanlinshouDlg::OnClearPayMethods()
{
    // Any answer but Yes leaves the sale's method and the box untouched. After a Yes the header is
    // put back to the default cash method before the box is refilled, as its old method may be
    // gone from the list.
    if (paymethods::clearAll(m_counter.session().conn()) != paymethods::Cleared::Yes)
        return;
    m_counter.head().payMethod = schema::defaults::cashPayment();
    fillPayMethods();
}

void CDanlinshouDlg::OnHelpPage()
{
    openConfiguredPage(QStringLiteral("web/help_lingshou"), QStringLiteral("http://www.tavrin.com/help/lingshou.html"));
}

void CDanlinshouDlg::OnReceiptSettings()
{
    if (!rights::check(receipt::kSettingsRight, rights::Operate))
        return;
    // The layout is chosen by the receipt kind that belongs to this document kind, so a sale and a
    // return can each have their own. The dialog runs only if its OnInitDialog succeeds.
    CXiaopiaoDlg dlg(retail::receiptKind(m_counter.session().kind()), m_store->text(), this);
    if (dlg.OnInitDialog())
        dlg.exec();
}

bool CDanlinshouDlg::PrintReceipt()
{
    // The options and the layout are read again for every receipt.
    CAdoConn& conn = m_counter.session().conn();
    // The money comes from the counter's present state, while counterReceipt finds the sale by its
    // number; the sale must therefore be stored under that number before this is called.
    const retail::ShownMoney shown{m_counter.head().store, m_counter.head().payMethod, m_counter.totalDiscount(),
                                   m_counter.received(),   m_counter.tendered(),        m_counter.change()};
    receipt::Values values;
    receipt::Layout layout;
    QString error;
    const doc::DocKind& kind = m_counter.session().kind();
    if (!retail::counterReceipt(conn, kind, m_counter.head().number, shown, &values, &error)) {
        prompt::warning(error);
        return false;
    }
    if (!receipt::loadLayout(conn, retail::receiptKind(kind), &layout)) {
        // loadLayout can fail without a database error, when the layout has no rows; the empty
        // lastError() tells the two cases apart and picks the message.
        prompt::warning(conn.lastError().isEmpty() ? receipt::kNoDefaultRows : conn.lastError());
        return false;
    }
    return receiptoutput::print(layout, values, retail::receiptColumns(kind));
}

// ------------------------------------------------------------------ keyboard

void CDanlinshouDlg::showEvent(QShowEvent* e)
{
    // F-keys and Delete act wherever the focus is in the counter.
    if (!m_filterInstalled) {
        // Installed on the application because a key goes to the focused child, such as a cell's
        // editor, and not first to the dialog. The flag pairs each install with one removal when
        // the dialog is hidden.
        qApp->installEventFilter(this);
        m_filterInstalled = true;
    }
    QDialog::showEvent(e);
}

void CDanlinshouDlg::hideEvent(QHideEvent* e)
{
    if (m_filterInstalled) {
        qApp->removeEventFilter(this);
        m_filterInstalled = false;
    }
    QDialog::hideEvent(e);
}

void CDanlinshouDlg::keyPressEvent(QKeyEvent* e)
{
    // Enter never closes the counter; Esc closes it without asking.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // QDialog's own handler would press the default button on Enter, so the key is consumed
        // before it gets there.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Does the work of a key that eventFilter let through; true means the key is used up and the
// focused widget does not see it. Delete is among them, so inside a text box it clears the current
// line, not a character.
bool CDanlinshouDlg::handleKey(QObject* o, int key)
{
    switch (key) {
    case Qt::Key_Delete: OnClearRow(); return true;
    case Qt::Key_F12:
        m_counter.takeTenderedByHand();
        m_tendered->setFocus();
        m_tendered->selectAll();
        return true;
    case Qt::Key_F8:
        // Leaving a cell's editor commits what was typed.
        m_received->setFocus();
        m_received->selectAll();
        return true;
    case Qt::Key_F3:
        // Leaving a cell's editor commits what was typed.
        m_entry->setFocus();
        OnConfirm();
        return true;
    case Qt::Key_F5: OnOpenCashDrawer(); return true;
    // The main window's F1, which the modal counter keeps from it.
    case Qt::Key_F1: openOnlineHelp(); return true;
    case Qt::Key_F6: OnCard(); return true;
    case Qt::Key_F2:
        m_member->setFocus();
        setQueryField(Query::Member);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (o == m_entry || o == m_received) {
            if (const QString refusal = m_counter.readOnlyText(); !refusal.isEmpty())
                prompt::warning(refusal);
            else if (o == m_entry)
                SearchProduct();
            else
                ApplyReceivedAmount();
            // The cast holds because o is one of the two line edits here. The text is selected
            // after a refusal too, ready to be typed over.
            static_cast<QLineEdit*>(o)->selectAll();
            return true;
        }
        return false;
    default: return false;
    }
}

bool CDanlinshouDlg::eventFilter(QObject* o, QEvent* e)
{
    // An application filter also sees objects that are no widgets, such as the native window that
    // receives a key first; the cast drops those. The counter must be the active modal widget, so
    // shown without modality it would get none of these keys.
    auto* w = qobject_cast<QWidget*>(o);
    // Only the counter's own widgets, while no dialog of its own is open over it.
    if (!w || (w != this && !isAncestorOf(w)) || QApplication::activeModalWidget() != this)
        return QDialog::eventFilter(o, e);
    // Text composed with an input method arrives as InputMethod and not as KeyPress, so both count
    // as the first use of the entry. The event is not consumed here and still reaches the box.
    if (o == m_entry && (e->type() == QEvent::KeyPress || e->type() == QEvent::InputMethod
                         || (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)))
        activateEntry();
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool fkey = key == Qt::Key_F1 || key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F5 || key == Qt::Key_F6 || key == Qt::Key_F8
                          || key == Qt::Key_F12 || key == Qt::Key_Delete;
        const bool enter = (key == Qt::Key_Return || key == Qt::Key_Enter) && (o == m_entry || o == m_received);
        // Qt sends ShortcutOverride ahead of the KeyPress. Accepting it only claims the key from
        // any shortcut; the action waits for the KeyPress, so one F3 checks out once.
        if (e->type() == QEvent::ShortcutOverride) {
            if (fkey || enter) {
                e->accept();
                return true;
            }
            return false;
        }
        if (fkey || enter)
            return handleKey(o, key);
    } else if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // A click into the box makes the same call as F12, so both ways leave the counter in the
        // same state; the click then goes on to place the cursor.
        if (o == m_tendered)
            m_counter.takeTenderedByHand();
    }
    return QDialog::eventFilter(o, e);
}

void CDanlinshouDlg::activateEntry()
{
    // Works once per dialog: m_entryActive is not cleared here, and outside a new sale the hint
    // and the look stay as they were.
    if (m_entryActive || m_counter.mode() != doc::kModeNew)
        return;
    m_entryActive = true;
    m_entry->setPlaceholderText(QString());
    setLook(m_entry, kHei, 16, QColor(158, 48, 1));
}

// ------------------------------------------------------------------ checkout

bool CDanlinshouDlg::OnConfirm()
{
    // checkout() works on the counter's data, so the form is read first. On success the whole form
    // is written back; on failure only the lines are redrawn, which keeps the cashier's header
    // input in place.
    readForm();
    const bool done = m_counter.checkout();
    if (done) {
        writeForm();
        UpdateButtonsForMode();
        // The next customer starts with an empty entry, not the last code scanned.
        m_entry->clear();
        m_entry->setFocus();
    } else {
        refreshLines();
    }
    return done;
}

void CDanlinshouDlg::OnOpenCashDrawer()
{
    QString why;
    if (!cashdrawer::open(&why))
        prompt::warning(why);
}

void CDanlinshouDlg::OnCard()
{
    if (m_counter.mode() != doc::kModeNew || !m_counter.takesCards())
        return;
    readForm();
    if (!m_counter.startCardPayment()) {
        // A false result means no card dialog is wanted; the form is rewritten to show what the
        // counter holds now.
        writeForm();
        return;
    }
    CHyczkDlg dlg(this);
    // m_dAmount goes both ways: it starts as the amount received and is read back after the dialog
    // is accepted. A cancelled dialog never reaches setCardPayment.
    dlg.m_dAmount = money::amount(m_counter.received());
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_counter.setCardPayment(dlg.m_nHyid, dlg.m_strCard, dlg.m_dAmount);
    writeForm();
}

// ------------------------------------------------------------------ browsing

void CDanlinshouDlg::OnPrevDocument()
{
    if (m_counter.previous())
        writeForm();
}

void CDanlinshouDlg::OnNextDocument()
{
    if (m_counter.next())
        writeForm();
}

void CDanlinshouDlg::OnQuickLocate()
{
    CDjksczDlg dlg(this);
    dlg.m_strLabel = m_counter.session().kind().name;
    dlg.m_strNumber = m_counter.head().number;
    // The number also goes both ways, starting from the document shown. After a cancel locate() is
    // not called, and a number it cannot find leaves the form as it is.
    if (dlg.DoModal() == QDialog::Accepted && m_counter.locate(dlg.m_strNumber))
        writeForm();
}
