/*
 * Takes a points exchange from the choice of a member to its posting, or shows a recorded one.
 * DoModal checks the right, lets OnInitDialog fill the fields and only then runs the window. Card
 * lookup and picker both end in show(), which sets m_strHyid and m_bFound together; OnOK relies on
 * that pair, then hands the entries to redeem and closes only on Done. Mode "edit" loads its
 * record by m_strHyclid and is kept from posting and from recalculating the remaining points.
 */
#include "members/ui/HyjifenChuliDlg.h"

#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "app/Shezhi.h"
#include "controls/ui/FilteredEdits.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "data/ServerTime.h"
#include "sms/SmsNotice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace redemption;

namespace {
QLineEdit* readOnlyEdit(QWidget* parent, const QString& text = QString())
{
    auto* e = new QLineEdit(text, parent);
    e->setReadOnly(true);
    return e;
}

// Leading digits as a whole number; none count as 0.
qint64 leadingWhole(const QString& text)
{
    // Stops at the first character that is not a digit: "250" gives 250, "12a" gives 12, and an
    // empty field gives 0, so callers need no test for missing text.
    int n = 0;
    while (n < text.size() && text.at(n).isDigit())
        ++n;
    return text.left(n).toLongLong();
}
}

CHyjifenChuliDlg::CHyjifenChuliDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kFunction);
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_kahao = new QLineEdit(this);
    limitToColumn(m_kahao, QStringLiteral("hy"), QStringLiteral("bianhao"));
    m_find = new QPushButton(QStringLiteral("查找"), this);
    auto* cardRow = new QHBoxLayout;
    cardRow->addWidget(m_kahao);
    cardRow->addWidget(m_find);
    form->addRow(QStringLiteral("会员编号(卡号):"), cardRow);
    form->addRow(QString(), new QLabel(QStringLiteral("***通过查找或输入编号按回车继续"), this));
    m_lei = readOnlyEdit(this);
    form->addRow(QStringLiteral("会员类别:"), m_lei);
    m_ming = readOnlyEdit(this);
    form->addRow(QStringLiteral("持 卡 人:"), m_ming);
    m_wupin = new QComboBox(this);
    m_wupin->setEditable(true);
    // A gift name typed by hand stays in the edit line only; the list keeps just what gifts()
    // returned.
    m_wupin->setInsertPolicy(QComboBox::NoInsert);
    limitToColumn(m_wupin->lineEdit(), QStringLiteral("hyduihuan"), QStringLiteral("wupin"));
    m_clear = new QPushButton(QStringLiteral("清空"), this);
    auto* giftRow = new QHBoxLayout;
    giftRow->addWidget(m_wupin, 1);
    giftRow->addWidget(m_clear);
    form->addRow(QStringLiteral("兑换物品:"), giftRow);
    lay->addLayout(form);

    auto* points = new QGroupBox(QStringLiteral("积分信息"), this);
    auto* pointsForm = new QFormLayout(points);
    m_jifen = readOnlyEdit(points, QStringLiteral("0"));
    m_duihuan = new QLineEdit(QStringLiteral("0"), points);
    // Up to nine digits, so at most 999999999 can be typed, with no sign or decimals. An emptied
    // field is allowed while typing and counts as 0, which OnOK refuses.
    m_duihuan->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), m_duihuan));
    m_shengyu = readOnlyEdit(points, QStringLiteral("0"));
    pointsForm->addRow(QStringLiteral("会员积分:"), m_jifen);
    pointsForm->addRow(QStringLiteral("处理(兑换)积分:"), m_duihuan);
    pointsForm->addRow(QStringLiteral("剩余积分:"), m_shengyu);
    lay->addWidget(points);

    auto* note = new QGroupBox(QStringLiteral("备注"), this);
    auto* noteLay = new QVBoxLayout(note);
    m_beizhu = new QPlainTextEdit(note);
    m_beizhu->setTabChangesFocus(true);
    limitToColumn(m_beizhu, QStringLiteral("hyjifencl"), QStringLiteral("beizhu"));
    noteLay->addWidget(m_beizhu);
    lay->addWidget(note);

    auto* bottom = new QHBoxLayout;
    m_sms = new QCheckBox(kSmsOption, this);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    bottom->addWidget(m_sms);
    bottom->addStretch();
    bottom->addWidget(m_ok);
    lay->addLayout(bottom);

    // Enter is caught in eventFilter: no button presses on it.
    for (QPushButton* b : {m_find, m_clear, m_ok})
        b->setAutoDefault(false);
    // Key events go to the focused child before the dialog, so the filter sits on each child, the
    // combo's inner line edit included. A widget created after this loop would not be covered.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    connect(m_find, &QPushButton::clicked, this, &CHyjifenChuliDlg::OnFindMember);
    connect(m_clear, &QPushButton::clicked, this, &CHyjifenChuliDlg::OnClearGifts);
    connect(m_ok, &QPushButton::clicked, this, &CHyjifenChuliDlg::OnOK);
    // clicked, not toggled: the setChecked in OnInitDialog must not write the stored option back.
    connect(m_sms, &QCheckBox::clicked, this, &CHyjifenChuliDlg::OnSmsOption);
    // textChanged also fires on setText, not just on typing, which matters when a recorded
    // exchange is loaded.
    connect(m_duihuan, &QLineEdit::textChanged, this, &CHyjifenChuliDlg::UpdateRemaining);

    // A cancelled picker returns an empty string, which OnFindMember takes as "keep the present
    // member".
    pickMember = [this] {
        CXuanzeDlg dlg(this);
        dlg.m_strKind = QStringLiteral("选择会员");
        return dlg.DoModal() == QDialog::Accepted ? dlg.m_strId : QString();
    };
}

int CHyjifenChuliDlg::DoModal()
{
    if (m_strMode != QLatin1String("edit") && !rights::check(kFunction, rights::Operate))
        return QDialog::Rejected;
    // False means the recorded exchange could not be loaded; leaving before exec() means its empty
    // form is never shown.
    if (!OnInitDialog())
        return QDialog::Rejected;
    return exec();
}

bool CHyjifenChuliDlg::OnInitDialog()
{
    m_now = servertime::nowText(m_conn);
    m_wupin->clear();
    m_wupin->addItems(gifts(m_conn));
    if (m_strMode == QLatin1String("edit")) {
        for (QPushButton* b : {m_ok, m_find, m_clear})
            b->setEnabled(false);
        const std::optional<Record> r = load(m_conn, m_strHyclid.toLongLong());
        if (!r) {
            prompt::warning(kExchangeGone);
            return false;
        }
        m_kahao->setText(r->bianhao);
        m_lei->setText(r->lei);
        m_ming->setText(r->ming);
        m_wupin->setEditText(r->wupin);
        m_jifen->setText(QString::number(r->jifen1));
        // The remaining points of a recorded exchange are the stored jifen3, not a new
        // subtraction. With signals blocked, filling in jifen2 does not start UpdateRemaining.
        m_duihuan->blockSignals(true);
        m_duihuan->setText(QString::number(r->jifen2));
        m_duihuan->blockSignals(false);
        m_shengyu->setText(QString::number(r->jifen3));
        m_beizhu->setPlainText(r->beizhu);
    } else if (m_bFound && !m_strHyid.isEmpty()) {
        // The caller hands over only an id; card number, type, holder and points are read here, so
        // the points shown are those at opening.
        if (const std::optional<MemberPoints> m = memberById(m_conn, m_strHyid.toLongLong()))
            show(*m);
    }
    m_sms->setChecked(Shezhi(m_conn).isOn(kSmsOptionGroup, kSmsOption));
    return true;
}

void CHyjifenChuliDlg::show(const MemberPoints& m)
{
    // Id and flag are set together because OnOK demands both. The method's name hides
    // QWidget::show inside this class; the window itself is opened by exec().
    m_strHyid = QString::number(m.hyid);
    m_bFound = 1;
    m_kahao->setText(m.bianhao);
    m_lei->setText(m.lei);
    m_ming->setText(m.ming);
    m_jifen->setText(QString::number(m.jifen));
    // Needed here because only m_duihuan is connected to UpdateRemaining; a change of the member's
    // points alone would leave the old remainder standing.
    UpdateRemaining();
}

void CHyjifenChuliDlg::UpdateRemaining()
{
    if (m_strMode == QLatin1String("edit"))
        return;
    // With 500 points and 120 typed it shows 380; with 600 typed it shows -100. The display does
    // not stop such an entry: the refusal comes from redeem as TooManyPoints.
    m_shengyu->setText(QString::number(leadingWhole(m_jifen->text()) - leadingWhole(m_duihuan->text())));
}

void CHyjifenChuliDlg::FindMemberByCard()
{
    if (const std::optional<MemberPoints> m = memberByCard(m_conn, m_kahao->text().trimmed())) {
        show(*m);
        return;
    }
    // No such card: the member goes; the remaining points keep their text.
    m_strHyid.clear();
    // With the flag down and the id empty, OnOK stops at kNoMember, so an exchange cannot go to
    // the member found before. The typed card number stays for correction.
    m_bFound = 0;
    m_lei->clear();
    m_ming->clear();
    m_jifen->setText(QStringLiteral("0"));
}

void CHyjifenChuliDlg::OnFindMember()
{
    // The test for an empty pickMember matters because calling an empty std::function throws.
    const QString id = pickMember ? pickMember() : QString();
    if (id.isEmpty())
        return;
    if (const std::optional<MemberPoints> m = memberById(m_conn, id.toLongLong()))
        show(*m);
}

void CHyjifenChuliDlg::OnClearGifts()
{
    QString error;
    // Both refusals return before the combo is touched, so the list on screen is emptied only
    // after the stored gifts are cleared.
    switch (clearGifts(m_conn, &error)) {
    case ClearOutcome::InUse:
        prompt::warning(kGiftsInUse);
        return;
    case ClearOutcome::Failed:
        prompt::error(error, prompt::kError);
        return;
    case ClearOutcome::Cleared:
        break;
    }
    const QString typed = m_wupin->currentText();
    m_wupin->clear();
    m_wupin->setEditText(typed);  // the typed name stays
    prompt::plain(kGiftsCleared);
}

void CHyjifenChuliDlg::OnSmsOption()
{
    QString error;
    // The option is stored as soon as it is clicked, whether or not an exchange is posted
    // afterwards.
    if (!Shezhi(m_conn).set(kSmsOptionGroup, kSmsOption, m_sms->isChecked(), &error))
        prompt::error(error, prompt::kError);
}

void CHyjifenChuliDlg::OnOK()
{
    // The button is disabled in this mode, but OnOK is public; this keeps a direct call from
    // posting the shown record a second time.
    if (m_strMode == QLatin1String("edit"))
        return;
    const QString gift = m_wupin->currentText().trimmed();
    const qint64 points = leadingWhole(m_duihuan->text());
    // The entries are tested in the order member, gift, points, and each refusal puts the focus
    // where the entry is missing. The right is asked for only once they are complete.
    if (!m_bFound || m_strHyid.isEmpty()) {
        prompt::warning(kNoMember);
        m_kahao->setFocus();
        return;
    }
    if (gift.isEmpty()) {
        prompt::warning(kNoGift);
        m_wupin->setFocus();
        return;
    }
    // Covers an empty field as well as "0" and "000", which all read as 0.
    if (points == 0) {
        prompt::warning(kZeroPoints);
        m_duihuan->setFocus();
        return;
    }
    if (!rights::check(kFunction, rights::Operate))
        return;
    Recorded rec;
    QString error;
    const Outcome o = redeem(m_conn,
                             {m_strHyid.toLongLong(), gift, points, m_beizhu->toPlainText(), theApp.m_strYgid.toLongLong()},
                             &rec, &error);
    // Failed is handled apart because its message comes back in error; the other refusals are
    // worded by refusalText. Either way the dialog stays open with its entries.
    if (o == Outcome::Failed) {
        prompt::error(error, prompt::kError);
        return;
    }
    if (o != Outcome::Done) {
        prompt::warning(refusalText(o), prompt::kError);
        (o == Outcome::TooManyPoints ? static_cast<QWidget*>(m_duihuan) : m_kahao)->setFocus();
        return;
    }
    prompt::info(redemption::kDone, prompt::kDoneInfo);
    // The notice goes out only after Done. It carries rec.after and not the text of m_shengyu,
    // since that was worked out from the points read when the member was shown.
    if (m_sms->isChecked())
        sms::sendNotice({sms::kTemplateRedemption, rec.phone, rec.name,
                         {m_now, gift, QString::number(points), QString::number(rec.after)}});
    accept();
}

bool CHyjifenChuliDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_kahao && m_strMode != QLatin1String("edit")) {
                FindMemberByCard();
                // Found or not, the number ends up selected, so the next one typed replaces it.
                m_kahao->selectAll();
            }
            return true;  // never "确定", never a line break in the note
        }
    }
    return QDialog::eventFilter(watched, event);
}
