/*
 * Collects a search condition and has find::buildFilter turn it into m_filter. The first showing
 * looks up the kind and calls FillCriteria, which runs again on each change of criterion to show
 * the matching input and load its value list. OnOK gathers the inputs into a FindInput, while the
 * advanced dialog supplies a finished filter and bypasses that step. A journal must call
 * setJournal before the dialog is shown, since its document kind narrows the value list.
 */
#include "controls/ui/picker/FindDlg.h"

#include "app/Prompt.h"
#include "controls/ui/picker/GjcxDlg.h"
#include "controls/ui/picker/PickerRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CFindDlg::CFindDlg(QWidget* parent) : CCriteriaDlg(parent)
{
    m_lblValue = new QLabel(QStringLiteral("查询信息:"), this);
    m_editText = new QLineEdit(this);
    m_comboValue = new QComboBox(this);
    m_comboValue->setEditable(true);
    m_btnCategory = new QPushButton(QStringLiteral("类别"), this);
    m_chkTimeRange = new QCheckBox(QStringLiteral("按时间范围"), this);
    m_lblFrom = new QLabel(QStringLiteral("从"), this);
    m_lblTo = new QLabel(QStringLiteral("至"), this);
    m_dtFrom = new QDateEdit(QDate::currentDate(), this);
    m_dtTo = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit* d : {m_dtFrom, m_dtTo}) {
        d->setCalendarPopup(true);
        d->setAlignment(Qt::AlignRight);
    }
    m_btnAdvanced = new QPushButton(QStringLiteral("高级查询"), this);
    auto* ok = new QPushButton(QStringLiteral("查询"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setDefault(true);

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("查询条件:"), this), 0, 0);
    g->addWidget(m_comboCriterion, 0, 1, 1, 3);
    g->addWidget(m_lblValue, 1, 0);
    auto* value = new QHBoxLayout;
    value->addWidget(m_editText, 1);
    value->addWidget(m_comboValue, 1);
    value->addWidget(m_btnCategory);
    g->addLayout(value, 1, 1, 1, 3);
    g->addWidget(m_chkTimeRange, 2, 0, 1, 2);
    auto* range = new QHBoxLayout;
    range->addWidget(m_lblFrom);
    range->addWidget(m_dtFrom, 1);
    range->addWidget(m_lblTo);
    range->addWidget(m_dtTo, 1);
    g->addLayout(range, 3, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnAdvanced);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    g->addLayout(buttons, 4, 0, 1, 4);

    connect(ok, &QPushButton::clicked, this, &CFindDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnAdvanced, &QPushButton::clicked, this, &CFindDlg::OnAdvancedQuery);
    connect(m_btnCategory, &QPushButton::clicked, this, &CFindDlg::OnChooseCategory);
    connect(m_chkTimeRange, &QCheckBox::toggled, this, &CFindDlg::OnTimeRange);
    connect(m_comboCriterion, &QComboBox::currentIndexChanged, this, &CFindDlg::FillCriteria);
    // A typed text is no longer the picked category path.
    connect(m_editText, &QLineEdit::textEdited, this, [this] { m_categoryPicked = false; });
}

void CFindDlg::setJournal(const QString& kindFilter, const QString& periodCaption, const dialect::Period& period)
{
    m_strDocKind = find::journalKind(kindFilter);
    m_strPeriodCaption = periodCaption;
    // An empty optional means no limit in time, so the period passed along with this caption is
    // ignored.
    if (periodCaption == find::kAllTime)
        m_journalPeriod.reset();
    else
        m_journalPeriod = period;
}

// An unknown kind still yields the placeholder, which keeps it at index 0, where OnOK treats it as
// no choice.
QStringList CFindDlg::offeredCriteria() const
{
    QStringList out{find::kNoCriterion};
    if (const find::KindDef* k = find::kind(m_strKind))
        for (const find::CriterionDef& c : k->criteria)
            if (c.offered)
                out << c.caption;
    return out;
}

void CFindDlg::OnInitDialog()
{
    m_kind = find::kind(m_strKind);
    m_chkTimeRange->setChecked(false);
    // Called directly because unchecking a box that is already unchecked emits no signal, and the
    // date fields would stay visible.
    OnTimeRange();
    // The combo was filled with its signals blocked, so the inputs have to be matched to the first
    // criterion here.
    FillCriteria();
}

void CFindDlg::OnTimeRange()
{
    const bool on = m_chkTimeRange->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_lblFrom), static_cast<QWidget*>(m_lblTo),
                       static_cast<QWidget*>(m_dtFrom), static_cast<QWidget*>(m_dtTo)})
        w->setVisible(on);
}

void CFindDlg::FillCriteria()
{
    const QString caption = m_comboCriterion->currentText();
    const find::CriterionDef* c = m_kind ? m_kind->criterion(caption) : nullptr;
    m_btnAdvanced->setEnabled(m_kind && m_kind->advanced);
    m_chkTimeRange->setVisible(m_kind && m_kind->timeBox);
    // A time range ticked under another criterion must not linger in a hidden box; unchecking it
    // also hides the dates. isVisibleTo asks about the box within this dialog, whether or not the
    // dialog itself is on screen.
    if (!m_chkTimeRange->isVisibleTo(this))
        m_chkTimeRange->setChecked(false);
    m_btnCategory->setVisible(c && c->categoryButton);
    // The text may remain, but under the new criterion it no longer counts as a picked path.
    m_categoryPicked = false;

    // Without a matching criterion the plain text field is shown.
    const find::Input input = c ? c->input : find::Input::Text;
    m_lblValue->setVisible(input != find::Input::None);
    m_editText->setVisible(input == find::Input::Text);
    m_comboValue->setVisible(input == find::Input::List);
    if (c && input == find::Input::List)
        fillList(*c);
}

// Loads the combo from fixed entries, the journal's own kind or find::valueList, then applies the
// criterion's preselection. FillCriteria calls it only with m_kind set, which it uses unchecked.
void CFindDlg::fillList(const find::CriterionDef& c)
{
    m_comboValue->clear();
    QStringList entries;
    QString error;
    if (c.list == find::ListSource::Fixed) {
        entries = c.fixed;
    } else if (m_kind->journal && c.list == find::ListSource::DocKinds && !m_strDocKind.isEmpty()) {
        entries = {m_strDocKind};  // the journal shows one kind: only that kind is offered
    } else {
        entries = find::valueList(c.list, m_conn, &error);
    }
    for (int i = 0; i < entries.size(); ++i)
        m_comboValue->insertItem(i, entries[i]);
    // Inserting into an empty combo makes the first entry current, so the choice is cleared before
    // any preselection.
    m_comboValue->setCurrentIndex(-1);
    m_comboValue->setEditText(QString());
    // An error is only reported; the combo stays usable, with typed text as its value.
    if (!error.isEmpty())
        prompt::info(error);

    const bool journalKind = m_kind->journal && c.list == find::ListSource::DocKinds && !m_strDocKind.isEmpty();
    if (c.preselect == find::Preselect::First || journalKind) {
        // An empty list keeps -1, with nothing selected.
        m_comboValue->setCurrentIndex(entries.isEmpty() ? -1 : 0);
    } else if (c.preselect == find::Preselect::LocalStore) {
        m_comboValue->setEditText(find::localStoreName(m_conn));  // the store of this computer
    } else if (c.preselect == find::Preselect::Cash) {
        // The combo is editable, so this text counts as its value even when no entry matches; OnOK
        // reads currentText.
        m_comboValue->setEditText(find::kCashPayment);
    }
}

void CFindDlg::OnChooseCategory()
{
    const picker::CategoryChooser choose = picker::categoryChooser();
    // The chooser comes from a registry and may not be set; the button then does nothing.
    if (!choose)
        return;
    const QString path = choose(this);
    // An empty path leaves the earlier text and its picked state alone.
    if (path.isEmpty())
        return;
    m_editText->setText(path);
    // Set after the text. setText does not emit textEdited, so the flag is cleared only by the
    // user's typing or by FillCriteria.
    m_categoryPicked = true;
}

void CFindDlg::OnAdvancedQuery()
{
    CGjcxDlg dlg(this);
    dlg.m_strKind = m_strKind;
    // Cancelling the advanced dialog returns to this one with its entries intact.
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    // The finished filter is taken as it is; the criterion and value entered here play no part in
    // it.
    m_filter = dlg.m_filter;
    accept();
}

void CFindDlg::OnOK()
{
    const int index = m_comboCriterion->currentIndex();
    const QString criterion = m_comboCriterion->currentText();
    const bool timeRange = m_chkTimeRange->isVisibleTo(this) && m_chkTimeRange->isChecked();
    // Index 0 is the placeholder and -1 means no entry. A time range alone is enough to search by,
    // so the warning appears only when both are missing.
    if ((index <= 0 || criterion.isEmpty()) && !timeRange) {
        prompt::warning(find::kPickCriterion);
        m_comboCriterion->setFocus();
        return;
    }
    find::FindInput in;
    in.kind = m_strKind;
    // With only a time range the criterion goes out empty, so the placeholder's caption is never
    // taken for a real one.
    in.criterion = index > 0 ? criterion : QString();
    // Text and combo value are both passed, even though one of the inputs may be hidden; the
    // criterion goes along with them.
    in.text = m_editText->text();
    in.value = m_comboValue->currentText();
    in.categoryPicked = m_categoryPicked;
    // Left unset otherwise, so the dates in the hidden editors have no effect.
    if (timeRange)
        in.range = dialect::Period::days(m_dtFrom->date(), m_dtTo->date());
    in.journalDocKind = m_strDocKind;
    in.journalPeriod = m_journalPeriod;
    // Stored before accept, because the caller reads m_filter as soon as DoModal returns.
    m_filter = find::buildFilter(in);
    accept();
}
