/*
 * Shows one employee's record for adding or editing, saves it through the employee service, and
 * binds or releases the employee's phone. The caller sets the mode and, for an edit, the ygid
 * before DoModal, which loads the record, locks what the user may not change and then runs the
 * dialog. The edits are kept in a map under their column names, so loading, clearing and saving
 * address them by the same strings. Binding acts at once through its own calls and does not wait
 * for OnOK; m_bound and m_oldPhone carry its state between clicks.
 */
#include "masterdata/ui/YuangongDlg.h"

#include "app/MirlApp.h"
#include "app/PhoneBinding.h"
#include "app/Prompt.h"
#include "app/QrScan.h"
#include "app/Rights.h"
#include "app/ui/EwmDlg.h"
#include "controls/TextRules.h"
#include "controls/ui/FilteredEdits.h"
#include "masterdata/PartnerTexts.h"
#include "masterdata/Places.h"
#include "masterdata/ui/PlaceDlgs.h"
#include "masterdata/ui/RecordDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace partnertexts;

CYuangongDlg::CYuangongDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("员工信息"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // One column name serves both as the key in m_edits and as the column whose limit is applied.
    // The edit is returned so that a call can go on to set it up, as the password row does.
    auto add = [&](const char* column, const char* caption, QLineEdit* e) {
        limitToColumn(e, QStringLiteral("yuangong"), QString::fromLatin1(column));
        m_edits.insert(QString::fromLatin1(column), e);
        form->addRow(QString::fromUtf8(caption), e);
        return e;
    };
    auto digits = [this] {
        auto* e = new QLineEdit(this);
        digitsOnly(e);
        return e;
    };
    add("bianhao", "工    号:", new CLimitEdit60(this));
    add("mima", "登录密码:", new CLimitEdit60(this))->setEchoMode(QLineEdit::Password);
    form->addRow(QString(), new QLabel(QStringLiteral("***如不修改密码即设为空"), this));
    add("ming", "姓名:", new CLimitEdit60(this));
    add("pinyin", "拼 音 码:", new CLimitEdit60(this));
    auto* storeRow = new QHBoxLayout;
    m_store = new QComboBox(this);
    storeRow->addWidget(m_store, 1);
    auto* addStore = new QPushButton(QStringLiteral("新增"), this);
    connect(addStore, &QPushButton::clicked, this, &CYuangongDlg::OnAddStore);
    storeRow->addWidget(addStore);
    form->addRow(QStringLiteral("所属门店:"), storeRow);
    add("zhiwu", "职    务:", new CLimitEdit60(this));
    add("tel", "电    话:", digits());
    add("dizhi", "地    址:", new CLimitEdit60(this));
    add("shenfenzheng", "身 份 证:", digits());
    auto* levels = new QHBoxLayout;
    m_admin = new QRadioButton(QStringLiteral("系统管理员"), this);
    m_user = new QRadioButton(QStringLiteral("一般用户"), this);
    auto* group = new QButtonGroup(this);
    group->addButton(m_admin);
    group->addButton(m_user);
    levels->addWidget(m_admin);
    levels->addWidget(m_user);
    form->addRow(QStringLiteral("级    别:"), levels);
    m_bind = new QPushButton(QStringLiteral("绑定"), this);
    connect(m_bind, &QPushButton::clicked, this, &CYuangongDlg::OnBindPhone);
    form->addRow(QString(), m_bind);
    lay->addLayout(form);
    recorddialog::addSaveCancel(this, lay, [this] { OnOK(); });
    // textEdited is emitted for typing but not for setText, so loading a record keeps its stored
    // pinyin. Typing in the name replaces a pinyin entered by hand.
    connect(edit("ming"), &QLineEdit::textEdited, this,
            [this](const QString& name) { edit("pinyin")->setText(textrules::pinyinInitials(name)); });
    // An add relies on this default, because DoModal sets the level just for an edit.
    m_user->setChecked(true);
}

// Returns Rejected without showing anything when opening is refused or the record cannot be
// loaded. A new employee is passed to the check as ygid 0.
int CYuangongDlg::DoModal()
{
    const bool editing = m_strMode == QLatin1String("edit");
    CAdoConn conn;
    if (!employees::mayOpen(conn, editing ? m_strYgid.toLongLong() : 0))
        return QDialog::Rejected;
    const bool admin = rights::isAdministrator();
    // A binding is made for a ygid, which a new employee does not have yet.
    m_bind->setEnabled(editing);
    QString store;
    if (editing) {
        const auto e = employees::load(conn, m_strYgid.toLongLong());
        if (!e)
            return QDialog::Rejected;
        const QList<QPair<const char*, QString>> texts = {{"bianhao", e->bianhao}, {"ming", e->ming},
                                                          {"pinyin", e->pinyin},   {"zhiwu", e->zhiwu},
                                                          {"tel", e->tel},         {"dizhi", e->dizhi},
                                                          {"shenfenzheng", e->shenfenzheng}};
        for (const auto& t : texts)
            edit(QString::fromLatin1(t.first))->setText(t.second);
        (e->jibie == kLevelAdmin ? m_admin : m_user)->setChecked(true);
        // Keeps the phone as loaded, apart from what is typed later, because bindEmployeePhone is
        // given both the new and the former number.
        m_oldPhone = e->tel;
        showBinding(e->bangding);
        store = e->store;
        // Only the employee or an administrator sets a password.
        edit("mima")->setEnabled(admin || e->bianhao == theApp.m_strYgBianhao);
    } else {
        // A new employee is offered this computer's store; when there is none, the empty name
        // makes FillStoreList take the first.
        if (const auto mine = stores::ofThisComputer(conn))
            store = mine->name;
    }
    // The disabled radios still hold their checked state, so OnOK sends the loaded level back
    // unchanged for a user who is not an administrator.
    m_admin->setEnabled(admin);
    m_user->setEnabled(admin);
    FillStoreList(store);
    return exec();
}

// Selects the named store, else the first, else nothing. With stores A and B, "B" gives index 1,
// an unknown name gives 0, and an empty list gives -1.
void CYuangongDlg::FillStoreList(const QString& select)
{
    CAdoConn conn;
    m_store->clear();
    m_store->addItems(stores::names(conn));
    const int i = m_store->findText(select);
    m_store->setCurrentIndex(i >= 0 ? i : (m_store->count() > 0 ? 0 : -1));
}

void CYuangongDlg::OnAddStore()
{
    CShangdianDlg dlg(this);
    dlg.m_strFrom = QStringLiteral("dlg");
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    CAdoConn conn;
    const auto added = stores::load(conn, dlg.savedKey());
    // If the new store cannot be loaded, the present choice is kept; its text is taken before
    // FillStoreList clears the combo.
    FillStoreList(added ? added->name : m_store->currentText());
}

// m_bound decides which way the next click on the button goes. The phone is locked while bound, so
// it has to be released before another number can be entered.
void CYuangongDlg::showBinding(bool bound)
{
    m_bound = bound;
    m_bind->setText(bound ? QStringLiteral("解除绑定") : QStringLiteral("绑定"));
    edit("tel")->setEnabled(!bound);
}

void CYuangongDlg::OnBindPhone()
{
    const QString phone = edit("tel")->text();
    // The number is checked just before binding; for a release the field is locked and nothing new
    // can have been typed.
    if (!m_bound) {
        const QString refusal = phonebinding::checkPhoneForBinding(phone);
        if (!refusal.isEmpty()) {
            prompt::warning(refusal);
            edit("tel")->setFocus();
            return;
        }
    }
    CEwmDlg scan(this);
    scan.m_strPrompt = m_bound ? qrscan::kReleasePrompt : qrscan::kBindPrompt;
    scan.m_strPhone = phone;
    if (scan.exec() != QDialog::Accepted)
        return;
    const qint64 ygid = m_strYgid.toLongLong();
    if (!m_bound) {
        if (!phonebinding::bindEmployeePhone(ygid, phone, m_oldPhone))
            return;
        prompt::info(phonebinding::kBound, phonebinding::kDoneCaption);
        // The bound number becomes the former one, so a release followed by a new binding in the
        // same dialog passes the right old phone.
        m_oldPhone = phone;
        showBinding(true);
    } else {
        if (!phonebinding::releaseEmployeePhone(ygid))
            return;
        prompt::info(phonebinding::kReleased, phonebinding::kDoneCaption);
        showBinding(false);
    }
}

void CYuangongDlg::clearForm()
{
    // The store and the level stay for the next employee.
    for (const char* c : {"bianhao", "ming", "pinyin", "mima", "zhiwu", "tel", "dizhi", "shenfenzheng"})
        edit(QString::fromLatin1(c))->clear();
    edit("bianhao")->setFocus();
}

void CYuangongDlg::OnOK()
{
    Employee e;
    const bool adding = m_strMode != QLatin1String("edit");
    // The mode decides and not m_strYgid, because an earlier add in the same open dialog leaves
    // its ygid there. Going by that would overwrite the first employee with the second.
    e.ygid = adding ? 0 : m_strYgid.toLongLong();
    e.bianhao = edit("bianhao")->text();
    e.password = edit("mima")->text();
    e.ming = edit("ming")->text();
    e.pinyin = edit("pinyin")->text();
    e.store = m_store->currentText();
    e.zhiwu = edit("zhiwu")->text();
    e.tel = edit("tel")->text();
    e.dizhi = edit("dizhi")->text();
    e.shenfenzheng = edit("shenfenzheng")->text();
    e.jibie = m_admin->isChecked() ? kLevelAdmin : kLevelUser;
    CAdoConn conn;
    // After a refusal the focus goes to the name if just the number is filled in, to the store if
    // number and name are there but no store, and otherwise to the number.
    if (!employees::save(conn, e)) {
        // The field the message names; duplicates point at the number.
        if (!e.bianhao.trimmed().isEmpty() && e.ming.trimmed().isEmpty())
            edit("ming")->setFocus();
        else if (!e.bianhao.trimmed().isEmpty() && e.store.isEmpty())
            m_store->setFocus();
        else
            edit("bianhao")->setFocus();
        return;
    }
    // Both keys are set before finishSave, which is handed onSaved, so they are already in place
    // if that callback asks for them.
    m_saved = e.ygid;
    m_strYgid = QString::number(e.ygid);
    recorddialog::finishSave(this, adding, m_strFrom, onSaved, [this] { clearForm(); });
}
