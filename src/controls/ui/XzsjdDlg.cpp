/*
 * Builds the period dialog and turns its editors into a result. The constructor fills the
 * defaults, and setMode records which half counts and enables its editors. accept copies the
 * editors into the public members and publishes the period to the application before closing.
 * askPeriod runs the whole sequence and packs the members into a ChosenPeriod, so they are read
 * only after acceptance.
 */
#include "controls/ui/XzsjdDlg.h"

#include "app/MirlApp.h"
#include "controls/PeriodRange.h"
#include "data/ServerTime.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The arrows stop at 1995 and 2050; a typed year is not limited by them.
class YearBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    // A typed 2100 is kept, but one step down gives 2099, which is clamped to 2050.
    void stepBy(int steps) override
    {
        setValue(std::clamp(value() + steps, 1995, 2050));
    }

protected:
    // The base class would enable the arrows by the wider range of 1 to 9999. Here a year above
    // 2050 can only step down and one below 1995 only up.
    StepEnabled stepEnabled() const override
    {
        StepEnabled e = StepNone;
        if (value() < 2050)
            e |= StepUpEnabled;
        if (value() > 1995)
            e |= StepDownEnabled;
        return e;
    }
};
}

CXzsjdDlg::CXzsjdDlg(QWidget* parent, const QString& from) : QDialog(parent), m_strFrom(from)
{
    setWindowTitle(QStringLiteral("选择时间段"));
    // The server's date when the program is connected, else this computer's.
    QDateTime server = theApp.m_bConnected ? servertime::now(m_conn) : QDateTime();
    // Also covers a server time that came back invalid, so the defaults below always start from a
    // real date.
    if (!server.isValid())
        server = QDateTime::currentDateTime();
    const QDate today = QDate::currentDate();

    auto* range = new QGroupBox(QStringLiteral("按时间段查询"), this);
    auto* rg = new QGridLayout(range);
    m_byRange = new QRadioButton(range);
    m_from = new QDateEdit(range);
    m_to = new QDateEdit(range);
    for (QDateEdit* e : {m_from, m_to}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    // Any non-empty tag selects today, not just particular ones. It is read here only, so it must
    // come through the constructor; setting m_strFrom later does not change the date.
    m_from->setDate(m_strFrom.isEmpty() ? QDate(server.date().year(), server.date().month(), 1) : today);
    m_to->setDate(today);
    rg->addWidget(m_byRange, 0, 0);
    rg->addWidget(new QLabel(QStringLiteral("从"), range), 0, 1);
    rg->addWidget(m_from, 0, 2);
    rg->addWidget(new QLabel(QStringLiteral("至"), range), 0, 3);
    rg->addWidget(m_to, 0, 4);

    auto* month = new QGroupBox(QStringLiteral("按年月查询"), this);
    auto* mg = new QGridLayout(month);
    m_byMonth = new QRadioButton(month);
    m_year = new YearBox(month);
    // Must precede setValue: a spin box starts with a maximum of 99 and would clamp the year to
    // it.
    m_year->setRange(1, 9999);
    m_year->setGroupSeparatorShown(false);
    m_year->setValue(server.date().year());
    m_month = new QComboBox(month);
    // Entries run from "01" to "12", so the index is the month less one; accept and the default
    // selection rely on that.
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(QString::asprintf("%2.2d", m));
    m_month->setCurrentIndex(server.date().month() - 1);
    mg->addWidget(m_byMonth, 0, 0);
    mg->addWidget(m_year, 0, 1);
    mg->addWidget(m_month, 0, 2);
    mg->addWidget(new QLabel(QStringLiteral("月"), month), 0, 3);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* v = new QVBoxLayout(this);
    v->addWidget(range);
    v->addWidget(month);
    v->addWidget(buttons);
    v->addWidget(new QLabel(QStringLiteral("***按取消列出所有列表"), this));

    connect(m_byRange, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setMode(0);
    });
    connect(m_byMonth, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setMode(1);
    });
    m_byRange->setChecked(true);
    setMode(0);
}

// Disabled editors keep their values, so only m_nMode says which half is the answer.
void CXzsjdDlg::setMode(int mode)
{
    m_nMode = mode;
    m_from->setEnabled(mode == 0);
    m_to->setEnabled(mode == 0);
    m_year->setEnabled(mode == 1);
    m_month->setEnabled(mode == 1);
}

void CXzsjdDlg::accept()
{
    // Both halves are copied whatever the mode; readers must check m_nMode before using them.
    m_dtFrom = m_from->date();
    m_dtTo = m_to->date();
    m_strYear = QString::number(m_year->value());
    m_strMonth = m_month->currentText();
    // Only the chosen kind of period is published. The combo index counts from zero, so index 2 is
    // passed as month 3.
    if (m_nMode == 1)
        period::setAppMonth(m_year->value(), m_month->currentIndex() + 1);
    else
        period::setAppRange(m_dtFrom, m_dtTo);
    // Comes last, so that the members and the application period are ready when exec returns.
    QDialog::accept();
}

std::optional<ChosenPeriod> askPeriod(QWidget* parent, const QString& from)
{
    CXzsjdDlg dlg(parent, from);
    // No value stands for "all periods", not for an error; callers must not replace it with a
    // default range.
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    ChosenPeriod c;
    c.byMonth = dlg.m_nMode == 1;
    // Only the chosen half is filled: by month the dates stay null, by range year and month stay
    // 0.
    if (c.byMonth) {
        c.year = dlg.m_strYear.toInt();
        c.month = dlg.m_strMonth.toInt();
        c.period = dialect::Period::month(c.year, c.month);
    } else {
        c.from = dlg.m_dtFrom;
        c.to = dlg.m_dtTo;
        c.period = dialect::Period::days(c.from, c.to);
    }
    return c;
}
