/*
 * Edits one card type: its name, an optional discount, an optional points rule and a note. The
 * constructor builds the form, connects it and fills it through clearForm; in mode "edit" DoModal
 * then loads the record over those defaults. Ticks drive which fields are enabled, and the two
 * points figures drive the ratio text. OnOK gathers the form into a CardType, and only a
 * successful save reaches recorddialog::finishSave, which gets clearForm for a further entry.
 */
#include "members/ui/HyleiDlg.h"

#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/ui/FilteredEdits.h"
#include "masterdata/ui/RecordDialog.h"
#include "members/CardTypes.h"
#include "members/MemberTexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>


CHyleiDlg::CHyleiDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(membertexts::kCardTypeDialog);
    auto* lay = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("会员卡类型:"), this));
    m_lei = new QLineEdit(this);
    limitToColumn(m_lei, QStringLiteral("hylei"), QStringLiteral("lei"));
    nameRow->addWidget(m_lei, 1);
    lay->addLayout(nameRow);

    auto* discount = new QGroupBox(QStringLiteral("折扣"), this);
    auto* dl = new QHBoxLayout(discount);
    m_zhekou = new QCheckBox(QStringLiteral("启用折扣"), discount);
    m_percent = new QLineEdit(discount);
    digitsOnly(m_percent);
    // Three characters are enough for 100.
    m_percent->setMaxLength(3);
    dl->addWidget(m_zhekou);
    dl->addWidget(new QLabel(QStringLiteral("折扣比例:"), discount));
    dl->addWidget(m_percent);
    dl->addWidget(new QLabel(QStringLiteral("%"), discount));
    lay->addWidget(discount);

    auto* points = new QGroupBox(QStringLiteral("积分"), this);
    auto* pl = new QGridLayout(points);
    m_jifen = new QCheckBox(QStringLiteral("启用积分"), points);
    m_unit = new QLineEdit(points);
    m_earned = new QLineEdit(points);
    for (QLineEdit* e : {m_unit, m_earned}) {
        digitsOnly(e);
        e->setMaxLength(9);
    }
    m_bili = new QLineEdit(points);
    // Its text comes from showRatio alone and is not gathered by OnOK.
    m_bili->setReadOnly(true);
    pl->addWidget(m_jifen, 0, 0, 1, 5, Qt::AlignLeft);
    pl->addWidget(new QLabel(QStringLiteral("每消费"), points), 1, 0);
    pl->addWidget(m_unit, 1, 1);
    pl->addWidget(new QLabel(QStringLiteral("积"), points), 1, 2);
    pl->addWidget(m_earned, 1, 3);
    pl->addWidget(new QLabel(QStringLiteral("分"), points), 1, 4);
    pl->addWidget(new QLabel(QStringLiteral("比例:"), points), 2, 0);
    pl->addWidget(m_bili, 2, 1, 1, 3);
    lay->addWidget(points);

    auto* note = new QGroupBox(QStringLiteral("备注"), this);
    auto* nl = new QVBoxLayout(note);
    m_beizhu = new QPlainTextEdit(note);
    m_beizhu->setTabChangesFocus(true);
    limitToColumn(m_beizhu, QStringLiteral("hylei"), QStringLiteral("beizhu"));
    nl->addWidget(m_beizhu);
    lay->addWidget(note);
    recorddialog::addSaveCancel(this, lay, [this] { OnOK(); });

    // toggled also fires when code sets the tick, but only if the state really changes; that is
    // why clearForm and DoModal call enableRules themselves.
    connect(m_zhekou, &QCheckBox::toggled, this, [this] { enableRules(); });
    connect(m_jifen, &QCheckBox::toggled, this, [this] { enableRules(); });
    connect(m_unit, &QLineEdit::textChanged, this, [this] { showRatio(); });
    connect(m_earned, &QLineEdit::textChanged, this, [this] { showRatio(); });
    // Comes last because it touches the fields and relies on the connections made above.
    clearForm();
}

int CHyleiDlg::DoModal()
{
    // Asked in both modes and before anything is read.
    if (!rights::check(membertexts::kFnCardTypes, rights::Print))
        return QDialog::Rejected;
    if (m_strMode == QLatin1String("edit")) {
        // This connection lives only for the load; OnOK makes its own, so none is held here while
        // the window is open.
        CAdoConn conn;
        const auto t = cardtypes::load(conn, m_strHylid.toLongLong());
        // The type may be gone by the time it is opened; the dialog then ends with Rejected and
        // never shows.
        if (!t) {
            prompt::warning(membertexts::kCardTypeMissing);
            return QDialog::Rejected;
        }
        m_lei->setText(t->lei);
        m_zhekou->setChecked(t->discount);
        m_percent->setText(t->percent);
        m_jifen->setChecked(t->points);
        // Each setText that changes a field runs showRatio. After the first the ratio may mix the
        // new unit with the old points; after the second it fits the loaded pair.
        m_unit->setText(t->unit);
        m_earned->setText(t->earned);
        m_beizhu->setPlainText(t->beizhu);
        enableRules();
    }
    return exec();
}

void CHyleiDlg::showRatio() { m_bili->setText(cardtypes::ratioText(m_unit->text(), m_earned->text())); }

void CHyleiDlg::enableRules()
{
    // Disabling a field keeps its text, so a tick taken off and set again brings the old figures
    // back. OnOK passes the figures on even while the tick is off.
    m_percent->setEnabled(m_zhekou->isChecked());
    for (QLineEdit* e : {m_unit, m_earned, m_bili})
        e->setEnabled(m_jifen->isChecked());
}

void CHyleiDlg::clearForm()
{
    // The starting values are those of a default CardType, so they are defined in one place and
    // not repeated in the dialog.
    const cardtypes::CardType blank;
    m_lei->clear();
    m_beizhu->clear();
    m_zhekou->setChecked(blank.discount);
    m_percent->setText(blank.percent);
    m_jifen->setChecked(blank.points);
    m_unit->setText(blank.unit);
    m_earned->setText(blank.earned);
    // textChanged stays silent when the text does not change, as when a blank value meets an empty
    // field, so the ratio is worked out here in any case.
    showRatio();
    enableRules();
    m_lei->setFocus();
}

void CHyleiDlg::OnOK()
{
    const bool adding = m_strMode != QLatin1String("edit");
    cardtypes::CardType t;
    // An added type goes to save with id 0. This depends on m_strMode and not on m_strHylid, so a
    // second entry in the same window starts from 0 again although the first one left its id
    // there.
    t.hylid = adding ? 0 : m_strHylid.toLongLong();
    t.lei = m_lei->text();
    t.discount = m_zhekou->isChecked();
    t.percent = m_percent->text();
    t.points = m_jifen->isChecked();
    t.unit = m_unit->text();
    t.earned = m_earned->text();
    t.beizhu = m_beizhu->toPlainText();
    CAdoConn conn;
    // On failure the entries stay as typed and the cursor returns to the name; the dialog remains
    // open for another try.
    if (!cardtypes::save(conn, t)) {
        m_lei->setFocus();
        return;
    }
    // The id is read from t after the save, so one that save fills in reaches m_saved and
    // m_strHylid before finishSave runs.
    m_saved = t.hylid;
    m_strHylid = QString::number(t.hylid);
    if (!adding)
        prompt::info(membertexts::kCardTypeEdited, prompt::kDoneInfo);
    recorddialog::finishSave(this, adding, m_strFrom, onSaved, [this] { clearForm(); });
}
