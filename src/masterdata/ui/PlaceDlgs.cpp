/*
 * Builds the warehouse and store dialogs on shared helpers that lay out the buttons, fill the
 * fields from a stored record and read them back into a Place. The caller sets the mode and id
 * strings first and then calls DoModal, which loads the record in mode "edit" and runs the dialog.
 * OnOK hands the typed Place to the service and closes or clears the form only after a successful
 * save. The store dialog has a further mode, "shibie", which ties this computer to a store and
 * cannot be cancelled. confirmStoreOfThisComputer runs that mode and then asks the database for
 * the outcome.
 */
#include "masterdata/ui/PlaceDlgs.h"

#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "controls/ui/FilteredEdits.h"
#include "data/AdoConn.h"
#include "masterdata/MasterTexts.h"
#include "masterdata/Places.h"
#include "masterdata/ui/RecordDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace mastertexts;

namespace {
// Returns the accept button without connecting it. The caller wires it to its own OnOK, because a
// refused save has to leave the dialog open, which a direct connection to accept() would not
// allow. Cancel needs no such check and is connected here.
QPushButton* okButton(QDialog* dlg, QVBoxLayout* lay, const QString& caption, bool withCancel)
{
    auto* box = new QDialogButtonBox(dlg);
    auto* ok = box->addButton(caption, QDialogButtonBox::AcceptRole);
    if (withCancel)
        QObject::connect(box->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole), &QPushButton::clicked, dlg,
                         &QDialog::reject);
    lay->addWidget(box);
    return ok;
}

// Shows the record being edited; false, after saying so, when it is gone.
bool showPlace(const std::optional<Place>& row, QLineEdit* name, QLineEdit* tel, QPlainTextEdit* dizhi)
{
    // An empty row means the load found nothing under the id, for instance because the record was
    // deleted after the list was read. The fields stay untouched and both DoModal callers return
    // Rejected without showing the dialog.
    if (!row) {
        prompt::plain(kRecordMissing, kHint);
        return false;
    }
    name->setText(row->name);
    tel->setText(row->tel);
    dizhi->setPlainText(row->dizhi);
    return true;
}

// The record as the form holds it: a new one when adding.
Place typedPlace(const QString& mode, const QString& id, QLineEdit* name, QLineEdit* tel, QPlainTextEdit* dizhi)
{
    Place p;
    // Id 0 marks a record that has no key yet. An id string that is no number also becomes 0
    // through toLongLong, so mode "edit" needs a valid m_strId.
    p.id = mode == QLatin1String("add") ? 0 : id.toLongLong();
    p.name = name->text();
    p.tel = tel->text();
    p.dizhi = dizhi->toPlainText();
    return p;
}
}

// ------------------------------------------------------------------ warehouse

CCangkuDlg::CCangkuDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("仓库信息"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new CLimitEdit60(this);
    m_tel = new QLineEdit(this);
    digitsOnly(m_tel);
    m_dizhi = new QPlainTextEdit(this);
    // The column's limit is applied on top of the edit's own, so typed text cannot outgrow the
    // database field it is saved to.
    limitToColumn(m_name, QStringLiteral("cangku"), QStringLiteral("cangku"));
    limitToColumn(m_tel, QStringLiteral("cangku"), QStringLiteral("tel"));
    limitToColumn(m_dizhi, QStringLiteral("cangku"), QStringLiteral("dizhi"));
    m_dizhi->setTabChangesFocus(true);  // Tab leaves the address; it stores no tab
    m_bind = new QCheckBox(QStringLiteral("绑定本机"), this);
    form->addRow(QStringLiteral("仓库全称:"), m_name);
    form->addRow(QStringLiteral("电    话:"), m_tel);
    form->addRow(QStringLiteral("地   址:"), m_dizhi);
    form->addRow(QString(), m_bind);
    lay->addLayout(form);
    connect(okButton(this, lay, QStringLiteral("保存"), true), &QPushButton::clicked, this, &CCangkuDlg::OnOK);
}

// Mode and id must be set before this call, as they are read only here and in OnOK. Mode "add"
// skips the load and starts with the empty fields of the constructor.
int CCangkuDlg::DoModal()
{
    if (m_strMode == QLatin1String("edit")) {
        CAdoConn conn;
        const auto row = warehouses::load(conn, m_strId.toLongLong());
        if (!showPlace(row, m_name, m_tel, m_dizhi))
            return QDialog::Rejected;
        // The box is ticked only when the warehouse carries this computer's identifier. Without
        // the test for empty, an unbound warehouse would count as bound whenever the computer's
        // own identifier is empty too.
        m_bind->setChecked(!row->shibie.isEmpty() && row->shibie == theApp.m_strShibie);
    }
    return exec();
}

void CCangkuDlg::OnOK()
{
    Place p = typedPlace(m_strMode, m_strId, m_name, m_tel, m_dizhi);
    CAdoConn conn;
    // The binding travels with the save as a separate argument, since Place as filled by
    // typedPlace does not carry it. After a failed save the typed values stay, and the cursor
    // moves to the name only if that is what is empty.
    if (!warehouses::save(conn, p, m_bind->isChecked())) {
        if (p.name.isEmpty())
            m_name->setFocus();
        return;
    }
    // The key is read from p after the save, because on an add p went in with id 0.
    m_saved = p.id;
    // The lambda clears the form for the next warehouse. It also unticks the binding, so that a
    // second warehouse entered in a row does not take over this computer by accident.
    const bool next = recorddialog::finishSave(this, m_strMode == QLatin1String("add"), m_strFrom, onSaved, [this] {
        m_name->clear();
        m_tel->clear();
        m_dizhi->clear();
        m_bind->setChecked(false);
    });
    // The cursor returns to the name only when the form stays open for another record.
    if (next)
        m_name->setFocus();
}

// ---------------------------------------------------------------------- store

CShangdianDlg::CShangdianDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("门店信息"));
    auto* lay = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    lay->addWidget(m_heading);
    auto* form = new QFormLayout;
    m_name = new CLimitEdit60(this);
    m_combo = new QComboBox(this);
    m_combo->setEditable(true);
    // Typed names must not become list entries; the list holds only names read from the database.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_tel = new QLineEdit(this);
    m_dizhi = new QPlainTextEdit(this);
    limitToColumn(m_name, QStringLiteral("dian"), QStringLiteral("ming"));
    limitToColumn(m_combo->lineEdit(), QStringLiteral("dian"), QStringLiteral("ming"));
    limitToColumn(m_tel, QStringLiteral("dian"), QStringLiteral("tel"));
    limitToColumn(m_dizhi, QStringLiteral("dian"), QStringLiteral("dizhi"));
    m_dizhi->setTabChangesFocus(true);  // Tab leaves the address; it stores no tab
    // The name edit and the combo share one form row. DoModal hides the one that its mode does not
    // use, so the label fits either.
    auto* nameRow = new QVBoxLayout;
    nameRow->addWidget(m_name);
    nameRow->addWidget(m_combo);
    form->addRow(QStringLiteral("门店(公司)全称:"), nameRow);
    form->addRow(QStringLiteral("电    话:"), m_tel);
    form->addRow(QStringLiteral("地    址:"), m_dizhi);
    lay->addLayout(form);
    connect(okButton(this, lay, QStringLiteral("确定"), false), &QPushButton::clicked, this, &CShangdianDlg::OnOK);
    connect(m_combo, qOverload<int>(&QComboBox::activated), this, &CShangdianDlg::OnSelchangeStore);
}

// In mode "shibie" the user picks or types a store name in the combo; in the other modes the plain
// name edit is used. Only "edit" loads a record, and it returns Rejected unshown if that record is
// gone.
int CShangdianDlg::DoModal()
{
    m_heading->setText(m_strCaption);
    CAdoConn conn;
    if (m_strMode == QLatin1String("shibie")) {
        m_name->hide();
        // The flag has to change before exec shows the window, because Qt hides a visible widget
        // when its window flags change.
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        const QStringList names = stores::names(conn);
        m_combo->addItems(names);
        // Filling an empty combo selects its first item. Resetting the index keeps that store from
        // being offered as if the user had chosen it. Only an account without stores gets a
        // proposal, its own account name.
        m_combo->setCurrentIndex(-1);
        m_combo->setEditText(names.isEmpty() ? stores::accountName(conn) : QString());
    } else {
        m_combo->hide();
        if (m_strMode == QLatin1String("edit")) {
            if (!showPlace(stores::load(conn, m_strId.toLongLong()), m_name, m_tel, m_dizhi))
                return QDialog::Rejected;
        }
    }
    return exec();
}

// Runs when the user picks an entry, not when DoModal sets the text. It fills in the phone and
// address of the chosen store; if no record is found, both fields keep what they show.
void CShangdianDlg::OnSelchangeStore(int index)
{
    if (index < 0)
        return;
    CAdoConn conn;
    const QString name = m_combo->itemText(index);
    m_combo->setEditText(name);
    // Only the name is known from the combo, and two stores may share one. The order by did makes
    // the choice between them repeatable: of did 3 and did 8, store 3 is taken.
    const QVariant did =
        conn.Scalar(Sql("SELECT did FROM dian.dian WHERE ming=:n AND userid=:userid ORDER BY did").bind("n", name));
    if (const auto row = did.isValid() ? stores::load(conn, did.toLongLong()) : std::nullopt) {
        m_tel->setText(row->tel);
        m_dizhi->setPlainText(row->dizhi);
    }
}

void CShangdianDlg::OnOK()
{
    CAdoConn conn;
    if (m_strMode == QLatin1String("shibie")) {
        const QString name = m_combo->currentText();
        if (name.isEmpty()) {
            prompt::warning(kStoreNameEmpty, kHint);
            m_combo->setFocus();
            return;
        }
        // Binding takes the name as typed, so it need not be one from the list. A result of 0 or
        // less keeps the dialog open; a positive one is the store's key and goes to both m_saved
        // and m_strId.
        m_saved = stores::bindThisComputer(conn, name, m_tel->text(), m_dizhi->toPlainText());
        if (m_saved > 0) {
            m_strId = QString::number(m_saved);
            QDialog::accept();
        }
        return;
    }
    Place p = typedPlace(m_strMode, m_strId, m_name, m_tel, m_dizhi);
    if (!stores::save(conn, p)) {
        if (p.name.isEmpty())
            m_name->setFocus();
        return;
    }
    m_saved = p.id;
    recorddialog::finishSave(this, m_strMode == QLatin1String("add"), m_strFrom, onSaved, [this] {
        m_name->clear();
        m_tel->clear();
        m_dizhi->clear();
    });
}

// Qt sends both Esc and the closing of the window through reject, so returning here blocks both.
// In mode "shibie" the dialog therefore ends only through the accept in OnOK.
void CShangdianDlg::reject()
{
    if (m_strMode == QLatin1String("shibie"))
        return;
    QDialog::reject();
}

// The dialog's result is dropped on purpose of the check that follows: the stored binding decides,
// read after the dialog has ended.
bool confirmStoreOfThisComputer(QWidget* parent)
{
    CShangdianDlg dlg(parent);
    dlg.m_strMode = QStringLiteral("shibie");
    dlg.m_strCaption = kConfirmStore;
    dlg.DoModal();
    CAdoConn conn;
    return stores::ofThisComputer(conn).has_value();
}
