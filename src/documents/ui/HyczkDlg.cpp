/*
 * Lets the cashier choose a stored-value card and confirms that it covers the sale. Typing a
 * number and picking a member both end in readCard(), which reads the card from the database and
 * sets the id, number, total and displayed figures together. OnOK() goes through the same read
 * before it compares amounts. The caller sets m_dAmount before showing the dialog. m_nHyid and
 * m_strCard are filled by any successful lookup, so they count as the result only when the dialog
 * was accepted.
 */
#include "documents/ui/HyczkDlg.h"
#include "app/Prompt.h"
#include "controls/ui/Faces.h"
#include "data/AdoConn.h"
#include "data/Money.h"
#include "documents/LineEntry.h"
#include "documents/ui/EditorParts.h"
#include "members/CounterService.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kNoCard = QStringLiteral("没有充值卡,请输入会员编号按回车继续");
const QString kShortAsk = QStringLiteral("卡上余额不足,须充值才能结账,是否继续?");

QLineEdit* shown(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}
}

std::function<bool(QWidget*, qint64, double, double)>& CHyczkDlg::topUp()
{
    // Created empty at the first call and shared by all dialogs; the top-up is installed by
    // assigning through the returned reference.
    static std::function<bool(QWidget*, qint64, double, double)> f;
    return f;
}

CHyczkDlg::CHyczkDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("会员充值卡信息"));
    QFont song(faces::kSong);
    setFont(song);
    m_card = new QLineEdit(this);
    m_card->setObjectName(QStringLiteral("card"));
    m_card->setMaxLength(60);
    m_query = new QPushButton(QStringLiteral("查询"), this);
    m_name = shown(this);
    m_type = shown(this);
    m_total = shown(this);
    m_pay = shown(this);
    m_balance = shown(this);
    // The three amounts in large 黑体, brown.
    QFont large(faces::kHei);
    large.setPointSize(18);
    for (QLineEdit* e : {m_total, m_pay, m_balance}) {
        e->setFont(large);
        QPalette p = e->palette();
        p.setColor(QPalette::Text, QColor(158, 48, 1));
        e->setPalette(p);
    }
    // No cancel button: Esc and the close box end the dialog.
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    // Keeps the dialog from making this the button that Enter presses; Enter belongs to the card
    // number.
    m_ok->setAutoDefault(false);

    auto* all = new QVBoxLayout(this);
    auto* who = new QFormLayout;
    auto* cardRow = new QHBoxLayout;
    cardRow->addWidget(m_card);
    cardRow->addWidget(m_query);
    who->addRow(QStringLiteral("会员卡号:"), cardRow);
    who->addRow(QString(), new QLabel(QStringLiteral("***通过查找或输入编号按回车继续"), this));
    who->addRow(QStringLiteral("会员名:"), m_name);
    who->addRow(QStringLiteral("会员卡类别:"), m_type);
    all->addLayout(who);
    auto* money = new QGroupBox(QStringLiteral("金额信息"), this);
    auto* amounts = new QFormLayout(money);
    amounts->addRow(QStringLiteral("充值卡总额:"), m_total);
    amounts->addRow(QStringLiteral("商品支付额:"), m_pay);
    amounts->addRow(QStringLiteral("充值卡余额:"), m_balance);
    all->addWidget(money);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    all->addLayout(buttons);

    connect(m_query, &QPushButton::clicked, this, &CHyczkDlg::OnQuery);
    connect(m_ok, &QPushButton::clicked, this, &CHyczkDlg::OnOK);
}

// The caller sets m_dAmount after construction, so the constructor is too early to fill in the
// figures.
void CHyczkDlg::showEvent(QShowEvent* e)
{
    // Before any card: the card's figures 0 and the caller's amount to pay.
    if (m_nHyid == 0)
        showFigures();
    QDialog::showEvent(e);
}

void CHyczkDlg::showFigures()
{
    m_total->setText(doc::numberText(m_dTotal));
    m_pay->setText(doc::numberText(m_dAmount));
    // With a card the balance may be negative: a total of 50 against 80 to pay shows -30, which
    // tells the user how much is missing.
    m_balance->setText(m_nHyid ? doc::numberText(money::round2(m_dTotal - m_dAmount)) : QStringLiteral("0"));
}

void CHyczkDlg::keyPressEvent(QKeyEvent* e)
{
    // Enter in the card number looks the card up and never closes the dialog.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (m_card->hasFocus())
            OnCardEntered();
        // Enter is swallowed wherever the focus is; passed to QDialog it could press a default
        // button.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Looks up the typed number and replaces the whole card state, also on failure: an unknown or
// invalid card leaves id 0, total 0 and empty texts, so nothing of an earlier card remains.
bool CHyczkDlg::readCard()
{
    CAdoConn conn;
    const std::optional<members::Card> c = members::cardByNumber(conn, m_card->text().trimmed());
    // Must come first: the lines below test m_nHyid before they touch c, and a non-zero id implies
    // that c holds a card. showFigures() needs it and m_dTotal as well.
    m_nHyid = c && c->valid ? c->hyid : 0;
    m_dTotal = m_nHyid ? c->yfjine : 0;
    m_name->setText(m_nHyid ? c->ming : QString());
    m_type->setText(m_nHyid ? c->cardType : QString());
    showFigures();
    m_strCard = m_nHyid ? c->bianhao : QString();
    return m_nHyid != 0;
}

void CHyczkDlg::OnCardEntered() { readCard(); }

void CHyczkDlg::OnQuery()
{
    // An empty mode may return several members; just the first is used.
    const QStringList ids = docedit::pick(this, docedit::kMemberPicker, m_card->text(), QString(), QStringLiteral("0"));
    if (ids.isEmpty())
        return;
    CAdoConn conn;
    // The picker returns a member id while readCard() searches by card number, so the id is
    // translated first. Going through readCard() also applies the validity test to a picked
    // member.
    const QString card =
        conn.Scalar(Sql("SELECT bianhao FROM dian.hy WHERE hyid=:id AND userid=:userid").bind("id", ids.first().toLongLong())).toString();
    if (card.isEmpty())
        return;
    m_card->setText(card);
    readCard();
}

void CHyczkDlg::OnOK()
{
    // What the card holds now, not what was shown.
    if (!readCard()) {
        prompt::warning(kNoCard);
        m_card->setFocus();
        return;
    }
    // Rounding before the test keeps a tiny binary remainder in the difference from counting as a
    // shortfall. A balance of exactly 0 is enough.
    if (money::round2(m_dTotal - m_dAmount) >= 0) {
        accept();
        return;
    }
    if (!prompt::yes(kShortAsk))
        return;
    // Without an installed top-up nothing happens. With a total of 50 and 80 to pay the shortfall
    // passed is 30. After a successful top-up the new balance is shown, and the user presses 确定
    // again, which repeats the whole check.
    if (topUp() && topUp()(this, m_nHyid, money::round2(m_dAmount - m_dTotal), m_dAmount))
        readCard();
}
