/*
 * Runs the top-up dialog in two modes: entering a new top-up, or showing a posted one for
 * printing. DoModal() prepares the mode, the lookups fill in the member, and OnOK() posts or
 * prints. m_strKahao carries the member's key between lookup and posting, and m_opened the time
 * used for the serial, receipt and SMS. The receipt is read from the boxes, so they must hold the
 * posted figures before PrintReceipt() runs.
 */
#include "members/ui/HyczDlg.h"

#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "app/Shezhi.h"
#include "controls/ui/BlueLabel.h"
#include "controls/ui/ElidedLabel.h"
#include "controls/ui/Faces.h"
#include "controls/ui/FilteredEdits.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "data/Dialect.h"
#include "data/ServerTime.h"
#include "documents/DocKind.h"
#include "masterdata/ui/KaizhangDlg.h"
#include "members/MemberTexts.h"
#include "members/TopUp.h"
#include "printing/ui/ReceiptOutput.h"
#include "sms/SmsNotice.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QFont amountFont()
{
    QFont f(faces::kHei);
    f.setPointSize(18);
    f.setBold(true);
    return f;
}
}  // namespace

CHyczDlg::CHyczDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(topup::kKind);
    auto* lay = new QVBoxLayout(this);
    m_banner = new QLabel(topup::kReversedBanner, this);
    m_banner->setStyleSheet(QStringLiteral("color: rgb(255,0,0);"));
    m_banner->hide();
    lay->addWidget(m_banner);
    auto* grid = new QGridLayout;
    m_card = new QLineEdit(this);
    m_find = new QPushButton(QStringLiteral("查找"), this);
    // A QDialog gives Enter to an auto-default button; this is off here and on "充值" so that Enter
    // in the card box only looks up the member.
    m_find->setAutoDefault(false);
    // The member's card type and name take no more width than the card number box.
    m_type = new CElidedLabel(m_card->sizeHint().width(), this);
    m_holder = new CElidedLabel(m_card->sizeHint().width(), this);
    for (QLabel* l : {m_type, m_holder}) {
        l->setText(QStringLiteral("-"));
        paintBlue(l);
    }
    m_serial = new CLimitEdit60(this);
    m_before = new CShuliangEdit(this);
    m_credited = new CShuliangEdit(this);
    m_cash = new CShuliangEdit(this);
    m_total = new CShuliangEdit(this);
    for (QLineEdit* e : {m_before, m_credited, m_cash, m_total}) {
        e->setFont(amountFont());
        e->setStyleSheet(QStringLiteral("color: rgb(158,48,1);"));
        e->setText(QStringLiteral("0"));
    }
    // Both balances are worked out by the dialog: the one before comes from the member, the total
    // from recompute().
    m_before->setReadOnly(true);
    m_total->setReadOnly(true);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("编号(卡号):"), this), row, 0);
    grid->addWidget(m_card, row, 1);
    grid->addWidget(m_find, row++, 2);
    grid->addWidget(new QLabel(QStringLiteral("***通过查找或输入编号按回车继续"), this), row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("类  别:"), this), row, 0);
    grid->addWidget(m_type, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("持卡人:"), this), row, 0);
    grid->addWidget(m_holder, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("充值流水:"), this), row, 0);
    grid->addWidget(m_serial, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("卡内金额:"), this), row, 0);
    grid->addWidget(m_before, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("现    金:"), this), row, 0);
    grid->addWidget(m_cash, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("充   值:"), this), row, 2);
    grid->addWidget(m_credited, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("卡内总额:"), this), row, 0);
    grid->addWidget(m_total, row++, 1);
    lay->addLayout(grid);
    auto* note = new QGroupBox(QStringLiteral("备注"), this);
    auto* nl = new QVBoxLayout(note);
    m_memo = new QPlainTextEdit(note);
    // Tab moves on to the next control instead of being typed into the memo.
    m_memo->setTabChangesFocus(true);
    limitLength(m_memo, 150);
    nl->addWidget(m_memo);
    lay->addWidget(note);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* right = new QVBoxLayout;
    m_sms = new QCheckBox(topup::kSmsOption, this);
    m_ok = new QPushButton(QStringLiteral("充值"), this);
    m_ok->setAutoDefault(false);
    right->addWidget(m_sms);
    right->addWidget(m_ok);
    bottom->addLayout(right);
    lay->addLayout(bottom);

    connect(m_ok, &QPushButton::clicked, this, &CHyczDlg::OnOK);
    connect(m_find, &QPushButton::clicked, this, &CHyczDlg::OnFind);
    // The cashier's typing only: the dialog's own writes start nothing.
    connect(m_cash, &QLineEdit::textEdited, this, [this](const QString& cash) {
        if (viewing())
            return;
        // The credit follows the cash, so a bonus is typed after it: cash 100 sets 100, which may
        // then be raised to 120. Editing the cash again overwrites that 120.
        m_credited->setText(cash);
        recompute();
    });
    connect(m_credited, &QLineEdit::textEdited, this, [this] {
        if (!viewing())
            recompute();
    });
    // clicked fires only for the user, so the setChecked() in DoModal() does not write the setting
    // back.
    connect(m_sms, &QCheckBox::clicked, this, [](bool on) { Shezhi().set(topup::kSmsGroup, topup::kSmsOption, on); });
    // Every Enter is the dialog's: it never presses "充值".
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
}

// The operate right is needed in both modes, even just to look at a posted top-up. The caller sets
// the m_str fields beforehand, since they decide the mode and the prefilled values.
int CHyczDlg::DoModal()
{
    if (!rights::check(membertexts::kFnTopUp, rights::Operate))
        return QDialog::Rejected;
    CAdoConn conn;
    m_opened = servertime::now(conn);
    // Falls back to this computer's clock when the server gives no time, so the serial still gets
    // a date.
    if (!m_opened.isValid())
        m_opened = QDateTime::currentDateTime();
    m_sms->setChecked(Shezhi(conn).isOn(topup::kSmsGroup, topup::kSmsOption));
    if (viewing()) {
        if (!openPosted())
            return QDialog::Rejected;
        return exec();
    }
    // Kept apart from the box so that post() can compare the two and tell a serial typed by the
    // cashier from the proposed one.
    m_proposed = topup::proposedSerial(conn, m_opened.date());
    m_serial->setText(m_proposed);
    // Written by code, the cash does not copy itself into the credit; the caller's m_strChongzhi
    // fills that box separately.
    if (!m_strXianjin.isEmpty())
        m_cash->setText(m_strXianjin);
    if (!m_strChongzhi.isEmpty())
        m_credited->setText(m_strChongzhi);
    // Opened for a given member, the dialog expects the member's key in m_strKahao, not the card
    // number, and does not open when no such member exists.
    if (m_strFrom == QLatin1String("hyxinxi")) {
        const topup::Member m = topup::byId(conn, m_strKahao.toLongLong());
        if (m.hyid == 0) {
            prompt::warning(membertexts::kMemberMissing);
            return QDialog::Rejected;
        }
        showMember(m.hyid, m.bianhao, m.cardType, m.ming, m.yfjine);
    }
    // Needed because the prefilled amounts above were set without textEdited, which would
    // otherwise have updated the total.
    recompute();
    return exec();
}

// Fills the dialog from the stored top-up named by m_strBianhao and locks the inputs; false, after
// a warning, when there is none.
bool CHyczDlg::openPosted()
{
    CAdoConn conn;
    const topup::Posted p = topup::load(conn, m_strBianhao);
    if (!p.found) {
        prompt::warning(doc::kindByName(topup::kKind)->notFoundText);
        return false;
    }
    m_banner->setVisible(m_strMode == QLatin1String("hong"));
    for (QLineEdit* e : {m_card, m_serial, m_credited, m_cash})
        e->setReadOnly(true);
    m_memo->setReadOnly(true);
    m_find->setEnabled(false);
    m_card->setText(p.bianhao);
    m_type->setText(p.cardType);
    m_holder->setText(p.ming);
    m_serial->setText(p.serial);
    m_cash->setText(topup::amountText(p.cash));
    m_credited->setText(topup::amountText(p.credited));
    m_total->setText(topup::amountText(p.after));
    // The loaded record has no earlier balance, so it is derived: 150 after a credit of 120 gives
    // 30.
    m_before->setText(topup::amountText(p.after - p.credited));
    m_memo->setPlainText(p.memo);
    // Replaces the opening time set in DoModal(), so a reprinted receipt bears the time of the
    // top-up and not of the reprint.
    m_opened = QDateTime::fromString(p.time, dialect::kTimeFormat);
    m_ok->setText(QStringLiteral("打印"));
    return true;
}

void CHyczDlg::showMember(qint64 hyid, const QString& bianhao, const QString& type, const QString& name, double balance)
{
    // The key that OnOK() posts to; the card number beside it is for display.
    m_strKahao = QString::number(hyid);
    m_card->setText(bianhao);
    m_type->setText(type);
    m_holder->setText(name);
    m_before->setText(topup::amountText(balance));
    recompute();
}

void CHyczDlg::recompute()
{
    // With 30 on the card and 120 credited the total is 150. Empty or unreadable text counts as 0.
    m_total->setText(topup::amountText(topup::typedAmount(m_before->text()) + topup::typedAmount(m_credited->text())));
}

// Called on Enter in the card box. The exact text is looked up by card number, and a hit replaces
// the member, while the amounts already typed stay.
void CHyczDlg::FindMemberByCard()
{
    if (viewing())
        return;
    CAdoConn conn;
    const topup::Member m = topup::byNumber(conn, m_card->text());
    if (m.hyid == 0) {
        // Forgets the previous member, so that a top-up cannot go to the card found before; with
        // key 0, post() has no member and refuses.
        m_strKahao = QStringLiteral("0");
        m_type->setText(QStringLiteral("-"));
        m_holder->setText(QStringLiteral("-"));
        // The typed cash and credit are cleared too, not just the balances.
        for (QLineEdit* e : {m_before, m_cash, m_credited, m_total})
            e->setText(QStringLiteral("0"));
    } else {
        showMember(m.hyid, m.bianhao, m.cardType, m.ming, m.yfjine);
    }
    // Leaves the number selected, so the next one typed or scanned replaces it.
    m_card->selectAll();
}

void CHyczDlg::OnFind()
{
    CXuanzeDlg pick(this);
    pick.m_strKind = QStringLiteral("选择会员");
    // Cancelling, or a key that finds no member below, leaves the dialog as it was.
    if (pick.DoModal() != QDialog::Accepted || pick.m_strId.isEmpty())
        return;
    CAdoConn conn;
    const topup::Member m = topup::byId(conn, pick.m_strId.toLongLong());
    if (m.hyid != 0)
        showMember(m.hyid, m.bianhao, m.cardType, m.ming, m.yfjine);
}

// Takes its figures from the boxes, which serves both modes; only the store, footer, cashier and
// time come from elsewhere.
void CHyczDlg::PrintReceipt()
{
    CAdoConn conn;
    const topup::ReceiptTexts t = topup::receiptTexts(conn);
    topupreceipt::Values v;
    v.store = t.store;
    v.footer = t.footer;
    v.serial = m_serial->text();
    v.cashier = theApp.m_strYgBianhao;
    v.card = m_card->text();
    v.holder = m_holder->text();
    v.time = m_opened.toString(dialect::kTimeFormat);
    v.before = m_before->text();
    v.credited = m_credited->text();
    v.after = m_total->text();
    v.cash = m_cash->text();
    receiptoutput::printTopUp(v);
}

// In viewing mode this button prints and the dialog stays open. Otherwise it posts, and the dialog
// closes only after success, so a refused or failed top-up keeps what was typed.
void CHyczDlg::OnOK()
{
    if (viewing()) {
        // Printing a shown document needs the print level of its kind.
        if (rights::check(membertexts::kFnTopUp, rights::Print))
            PrintReceipt();
        return;
    }
    topup::Request r;
    // The member is the one last looked up or picked, whatever the card box says now.
    r.hyid = m_strKahao.toLongLong();
    // Text that is no number arrives as 0 and is left for post() to judge, as are the other
    // checks.
    r.cash = topup::typedAmount(m_cash->text());
    r.credited = topup::typedAmount(m_credited->text());
    r.serial = m_serial->text();
    r.proposed = m_proposed;
    r.opened = m_opened.date();
    r.memo = m_memo->toPlainText();
    CAdoConn conn;
    const topup::Result result = topup::post(conn, r);
    switch (result.outcome) {
    // Opening the books does not post the top-up; the cashier presses "充值" again afterwards.
    case topup::Outcome::BooksClosed: runKaizhangDlg(this); return;
    // post() has already shown the error, so nothing more is said here.
    case topup::Outcome::Failed: return;
    case topup::Outcome::Refused:
        // The refusal was shown by post() as well; only the focus is moved to the field at fault.
        switch (result.focus) {
        case topup::Field::Member: m_card->setFocus(); break;
        case topup::Field::Credited: m_credited->setFocus(); break;
        case topup::Field::Cash: m_cash->setFocus(); break;
        case topup::Field::Serial: m_serial->setFocus(); break;
        case topup::Field::None: break;
        }
        return;
    case topup::Outcome::Posted: break;
    }
    // Left for the caller to read once the dialog has closed.
    m_posted = result.serial;
    m_balance = result.balance;
    // The receipt shows the top-up as it was posted.
    m_serial->setText(result.serial);
    m_total->setText(topup::amountText(result.balance));
    // Worked back from the balance read after posting, which may differ from the one looked up
    // earlier. If 30 was shown but the card ends at 170 after a credit of 120, the receipt prints
    // 50 before.
    m_before->setText(topup::amountText(result.balance - topup::typedAmount(m_credited->text())));
    if (prompt::yes(topup::kAskReceipt))
        PrintReceipt();
    if (m_sms->isChecked()) {
        Shezhi(conn).set(topup::kSmsGroup, topup::kSmsOption, true);
        // Read again because the dialog does not keep the phone number. The notice goes out only
        // after posting, so a refused top-up sends none.
        const topup::Member m = topup::byId(conn, r.hyid);
        sms::sendNotice({sms::kTemplateTopUp, m.dianhua, m.ming,
                         {m_opened.toString(dialect::kTimeFormat), topup::amountText(r.credited), topup::amountText(r.cash),
                          topup::amountText(result.balance)}});
    }
    // Reached whatever the answers on receipt and SMS, since the top-up is already written by now.
    accept();
}

// Sees the events of the focusable child widgets before they do; returning true keeps an event
// from the widget.
bool CHyczDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_card)
                FindMemberByCard();
            // Swallowed in every field, so Enter adds no line break to the memo either.
            return true;
        }
    }
    // A click into an amount selects it whole, ready to be typed over.
    if (event->type() == QEvent::MouseButtonPress && (watched == m_cash || watched == m_credited)) {
        auto* e = static_cast<QLineEdit*>(watched);
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        // The line edit must not see this press: its own handling would place the cursor and drop
        // the selection. Setting the focus by hand above makes up for that.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
