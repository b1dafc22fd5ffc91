/*
 * Edits one member record in a form, for adding as well as for changing. The constructor leaves
 * the form ready for an add; DoModal tests the right and, in edit mode, loads the record over it,
 * so m_strMode, m_strHyid and m_strFrom have to be set before DoModal is called. OnOK builds a
 * Member from the widgets, and memberrecords::save decides whether it is accepted. The birthday is
 * held in two widgets of which one is shown, the date picker for solar dates and a read-only text
 * for lunar ones.
 */
#include "members/ui/HyxinxiDlg.h"

#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/ui/FilteredEdits.h"
#include "masterdata/ui/RecordDialog.h"
#include "members/MemberRecords.h"
#include "members/MemberTexts.h"
#include "members/ui/HyleiDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>


namespace {
const QDate kStartBirth(1980, 1, 1);
}  // namespace

CHyxinxiDlg::CHyxinxiDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(membertexts::kMemberDialog);
    auto* lay = new QVBoxLayout(this);
    auto* basic = new QGroupBox(QStringLiteral("基本信息"), this);
    auto* form = new QFormLayout(basic);
    // Created in the form's order, which the focus follows.
    m_bianhao = new QLineEdit(basic);
    m_lei = new QComboBox(basic);
    m_addType = new QPushButton(QStringLiteral("添加"), basic);
    m_ming = new QLineEdit(basic);
    m_dianhua = new QLineEdit(basic);
    m_pinyin = new QLineEdit(basic);
    m_dizhi = new QLineEdit(basic);
    m_zheng = new QLineEdit(basic);
    const QList<QPair<QLineEdit*, const char*>> columns = {{m_bianhao, "bianhao"}, {m_ming, "ming"},   {m_dianhua, "dianhua"},
                                                           {m_pinyin, "pinyin"},   {m_dizhi, "dizhi"}, {m_zheng, "zheng"}};
    for (const auto& [e, c] : columns)
        limitToColumn(e, QStringLiteral("hy"), QLatin1String(c));
    digitsOnly(m_dianhua);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(m_lei, 1);
    typeRow->addWidget(m_addType);
    auto* birthRow = new QHBoxLayout;
    m_birth = new QDateEdit(basic);
    m_birth->setCalendarPopup(true);
    m_birth->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_lunar = new QLineEdit(basic);
    m_lunar->setReadOnly(true);
    m_lunar->hide();
    m_nong = new QCheckBox(QStringLiteral("农历"), basic);
    birthRow->addWidget(m_birth, 1);
    birthRow->addWidget(m_lunar, 1);
    birthRow->addWidget(m_nong);
    form->addRow(QStringLiteral("卡号(编号):"), m_bianhao);
    form->addRow(QStringLiteral("会员类别:"), typeRow);
    form->addRow(QStringLiteral("持 卡 人:"), m_ming);
    form->addRow(QStringLiteral("手机号码:"), m_dianhua);
    form->addRow(QStringLiteral("拼 音 码:"), m_pinyin);
    form->addRow(QStringLiteral("地    址:"), m_dizhi);
    form->addRow(QStringLiteral("证件号码:"), m_zheng);
    form->addRow(QStringLiteral("出生年月:"), birthRow);
    lay->addWidget(basic);

    auto* totals = new QGroupBox(QStringLiteral("消费金额与积分状况"), this);
    auto* tf = new QFormLayout(totals);
    m_jine = new CJineEdit(totals);
    m_yfjine = new CJineEdit(totals);
    m_jifen = new QLineEdit(totals);
    digitsOnly(m_jifen);
    m_jifen->setMaxLength(12);
    m_zuofei = new QCheckBox(QStringLiteral("会员卡作废"), totals);
    tf->addRow(QStringLiteral("累计消费金额:"), m_jine);
    tf->addRow(QStringLiteral("预付金额(充值):"), m_yfjine);
    tf->addRow(QStringLiteral("累计积分:"), m_jifen);
    tf->addRow(m_zuofei);
    lay->addWidget(totals);

    auto* note = new QGroupBox(QStringLiteral("备注"), this);
    auto* nl = new QVBoxLayout(note);
    m_beizhu = new QPlainTextEdit(note);
    limitToColumn(m_beizhu, QStringLiteral("hy"), QStringLiteral("beizhu"));
    nl->addWidget(m_beizhu);
    lay->addWidget(note);

    auto* box = new QDialogButtonBox(this);
    auto* ok = box->addButton(QStringLiteral("确定"), QDialogButtonBox::ActionRole);
    auto* cancel = box->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    lay->addWidget(box);
    // Enter moves on instead of saving; a focused button is pressed by Enter itself.
    for (QPushButton* b : {ok, cancel, m_addType}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(ok, &QPushButton::clicked, this, &CHyxinxiDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_addType, &QPushButton::clicked, this, &CHyxinxiDlg::OnAddCardType);
    // clicked, unlike toggled, is not sent by setChecked, so loading a member or OnLunar's own
    // unticking does not start a conversion.
    connect(m_nong, &QCheckBox::clicked, this, &CHyxinxiDlg::OnLunar);
    // textEdited comes from typing only: the code is worked out again with each edit of the name,
    // while DoModal's setText leaves the loaded pinyin alone.
    connect(m_ming, &QLineEdit::textEdited, this, [this](const QString& name) { m_pinyin->setText(members::pinyinCode(name)); });

    // Runs after the widgets exist, since findChildren sees only those already created; a field
    // added later in the constructor would miss the key handling.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
    fillCardTypes(0);
    clearForm();
    m_zuofei->setEnabled(false);
    m_dtSaved = m_birth->date();
}

QLineEdit* CHyxinxiDlg::edit(const QString& column) const
{
    const QList<QPair<QString, QLineEdit*>> all = {{"bianhao", m_bianhao}, {"ming", m_ming},   {"dianhua", m_dianhua},
                                                   {"pinyin", m_pinyin},   {"dizhi", m_dizhi}, {"zheng", m_zheng},
                                                   {"jine", m_jine},       {"yfjine", m_yfjine}, {"jifen", m_jifen}};
    for (const auto& [c, e] : all)
        if (c == column)
            return e;
    return nullptr;
}

// Rejected comes back without the form being shown when the right is missing or the member cannot
// be loaded, so a caller sees the same result as for a cancel.
int CHyxinxiDlg::DoModal()
{
    if (!rights::check(membertexts::kFnMembers, rights::Operate))
        return QDialog::Rejected;
    if (m_strMode == QLatin1String("edit")) {
        CAdoConn conn;
        const auto m = members::load(conn, m_strHyid.toLongLong());
        if (!m) {
            prompt::warning(membertexts::kMemberMissing);
            return QDialog::Rejected;
        }
        m_opened = *m;
        // A member named by sales or stored-value movements keeps its totals
        // as the postings left them.
        const bool used = memberrecords::inUse(conn, m->hyid);
        m_jine->setEnabled(!used);
        m_yfjine->setEnabled(!used);
        m_zuofei->setEnabled(true);
        m_bianhao->setText(m->bianhao);
        // A type that is not in the list gives findData -1, which clears the selection; OnOK then
        // sends type 0.
        m_lei->setCurrentIndex(m_lei->findData(m->hylid));
        m_ming->setText(m->ming);
        m_pinyin->setText(m->pinyin);
        m_dianhua->setText(m->dianhua);
        m_dizhi->setText(m->dizhi);
        m_zheng->setText(m->zheng);
        const QDate shown = memberrecords::pickerDate(m->chusheng);
        if (shown.isValid())
            m_birth->setDate(shown);
        m_nong->setChecked(m->nong == 1);
        // A lunar birthday is shown as the stored text, not converted again, so saving it
        // unchanged writes the same text back.
        if (m->nong == 1)
            showLunar(m->chusheng);
        m_jine->setText(QString::number(m->jine, 'f', 2));
        m_yfjine->setText(QString::number(m->yfjine, 'f', 2));
        m_jifen->setText(QString::number(m->jifen));
        m_zuofei->setChecked(m->zuofei == members::kVoid);
        m_beizhu->setPlainText(m->beizhu);
        m_dtSaved = m_birth->date();
    }
    return exec();
}

// Rebuilds the list and selects the given type, or the first when select is 0 or unknown: if 7 is
// not found, findData gives -1 and qMax turns it into index 0. An empty list selects nothing,
// index -1.
void CHyxinxiDlg::fillCardTypes(qint64 select)
{
    CAdoConn conn;
    m_lei->clear();
    for (const auto& [id, name] : memberrecords::cardTypes(conn))
        m_lei->addItem(name, id);
    const int at = select > 0 ? m_lei->findData(select) : 0;
    m_lei->setCurrentIndex(m_lei->count() > 0 ? qMax(at, 0) : -1);
}

// Keeps one of the two birthday widgets in view: a non-empty text shows the lunar field, an empty
// one brings back the date picker. OnOK depends on this when it chooses which to save.
void CHyxinxiDlg::showLunar(const QString& text)
{
    m_lunar->setText(text);
    m_lunar->setVisible(!text.isEmpty());
    m_birth->setVisible(text.isEmpty());
}

void CHyxinxiDlg::OnLunar()
{
    if (m_nong->isChecked()) {
        const QString lunar = memberrecords::lunarBirthday(m_birth->date());
        if (!lunar.isEmpty()) {
            showLunar(lunar);
            return;
        }
        m_nong->setChecked(false);  // outside the lunar table: the date stays solar
    }
    showLunar(QString());
    // Reached by unticking and by a failed conversion. The picker goes back to m_dtSaved, so in an
    // add with 1990-05-03 picked, unticking shows 1980-01-01 again.
    m_birth->setDate(m_dtSaved);
}

void CHyxinxiDlg::OnAddCardType()
{
    CHyleiDlg dlg(this);
    dlg.m_strMode = QStringLiteral("add");
    dlg.m_strFrom = QStringLiteral("pDlg");
    if (dlg.DoModal() == QDialog::Accepted)
        fillCardTypes(dlg.savedKey());
}

// Sets the starting values of an add and is run again for the next member. Card type and void box
// are not touched, so a series of members can be entered with the same type.
void CHyxinxiDlg::clearForm()
{
    for (QLineEdit* e : {m_bianhao, m_ming, m_dianhua, m_pinyin, m_dizhi, m_zheng})
        e->clear();
    m_beizhu->clear();
    m_jine->setText(QStringLiteral("0"));
    m_yfjine->setText(QStringLiteral("0"));
    m_jifen->setText(QStringLiteral("0"));
    m_birth->setDate(kStartBirth);
    // "农历" stays as it was: the next member's birthday converts again.
    if (m_nong->isChecked())
        showLunar(memberrecords::lunarBirthday(kStartBirth));
    m_bianhao->setFocus();
}

void CHyxinxiDlg::OnOK()
{
    const bool adding = m_strMode != QLatin1String("edit");
    members::Member m;
    m.hyid = adding ? 0 : m_strHyid.toLongLong();
    m.bianhao = m_bianhao->text();
    m.hylid = m_lei->currentIndex() >= 0 ? m_lei->currentData().toLongLong() : 0;
    m.ming = m_ming->text();
    m.pinyin = m_pinyin->text();
    m.dianhua = m_dianhua->text();
    m.dizhi = m_dizhi->text();
    m.zheng = m_zheng->text();
    // isHidden tells whether the field itself was hidden, whatever the state of its parents, where
    // isVisible would be false until the dialog is on screen. A ticked box without lunar text is
    // therefore saved as solar.
    m.nong = m_nong->isChecked() && !m_lunar->isHidden() ? 1 : 0;
    m.chusheng = m.nong == 1 ? m_lunar->text() : m_birth->date().toString(QStringLiteral("yyyy-MM-dd"));
    m.jine = m_jine->text().toDouble();
    m.yfjine = m_yfjine->text().toDouble();
    m.jifen = m_jifen->text().toLongLong();  // empty is 0
    m.zuofei = m_zuofei->isChecked() ? members::kVoid : members::kValid;
    m.beizhu = m_beizhu->toPlainText();
    CAdoConn conn;
    const memberrecords::SaveResult r = memberrecords::save(conn, m, adding ? nullptr : &m_opened);
    // A refused save keeps the dialog open with the input intact and puts the focus on the field
    // the result names; None leaves it where it was.
    if (!r.saved) {
        switch (r.focus) {
        case memberrecords::Field::Number: m_bianhao->setFocus(); break;
        case memberrecords::Field::CardType: m_lei->setFocus(); break;
        case memberrecords::Field::Name: m_ming->setFocus(); break;
        case memberrecords::Field::Phone: m_dianhua->setFocus(); break;
        case memberrecords::Field::None: break;
        }
        return;
    }
    // An add began with key 0, so the new key has to come back from save in m.
    m_saved = m.hyid;
    m_strHyid = QString::number(m.hyid);
    if (!adding)
        prompt::info(membertexts::kMemberEdited, prompt::kDoneInfo);
    recorddialog::finishSave(this, adding, m_strFrom, onSaved, [this] { clearForm(); });
}

// Sees a key before the widget it was meant for; returning true swallows it. Up and Down therefore
// change field even in the combo box, the date field and the note.
bool CHyxinxiDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys with Shift, Ctrl or Alt go their normal way; the keypad flag is masked out so that
    // Enter on the numeric keypad counts as plain.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return QDialog::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Up:
        focusPreviousChild();
        return true;
    case Qt::Key_Down:
        focusNextChild();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A check box is an abstract button too and is excluded here: Enter on it moves on without
        // changing the tick.
        if (auto* b = qobject_cast<QAbstractButton*>(watched); b && !qobject_cast<QCheckBox*>(watched))
            b->click();
        else
            focusNextChild();
        return true;
    case Qt::Key_Escape:
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void CHyxinxiDlg::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape)
        return;  // Esc does not close the dialog
    QDialog::keyPressEvent(e);
}
