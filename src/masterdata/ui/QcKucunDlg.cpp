/*
 * Edits the opening quantity, unit cost and total cost of one product in one warehouse. The string
 * members hold the state: DoModal fills them and showMembers writes them to the controls, while
 * each handler first calls readControls, then changes the members and shows them again. Because
 * setText does not raise textEdited, a derived figure written back does not start another
 * calculation. OnOK passes the figures to the core's save and closes only if that succeeds.
 */
#include "masterdata/ui/QcKucunDlg.h"
#include "data/Money.h"

#include "controls/ui/BlueLabel.h"
#include "controls/ui/ElidedLabel.h"
#include "controls/ui/FilteredEdits.h"
#include "data/AdoConn.h"
#include "masterdata/OpeningBalances.h"
#include "masterdata/OpeningStock.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

using namespace opening;

namespace {
// The order must match the texts array in showMembers, since label and value are paired by index
// alone.
const char* const kLabels[8] = {"品名:", "商品编码:", "类别:", "商品货号:", "产地:", "商品规格:", "仓库:", "辅助类别:"};
constexpr int kValueWidth = 120;  // each value's place
}

CQcKucunDlg::CQcKucunDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("期初库存"));
    auto* lay = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("商品基本信息"), this);
    auto* grid = new QGridLayout(box);
    // A long name is cut at the edge of its place: the dialog keeps its size
    // and its fields stand where they stand for a short one.
    for (int i = 0; i < 8; ++i) {
        m_values[i] = new CElidedLabel(kValueWidth, box);
        paintBlue(m_values[i]);
        m_values[i]->setMinimumWidth(kValueWidth);
        // Two label and value pairs fill each row. Index 5, for example, gives row 2 with the
        // label in column 2 and its value in column 3.
        grid->addWidget(new QLabel(QString::fromUtf8(kLabels[i]), box), i / 2, (i % 2) * 2);
        grid->addWidget(m_values[i], i / 2, (i % 2) * 2 + 1);
    }
    lay->addWidget(box);
    auto* figures = new QGridLayout;
    m_kucun = new CShuliangEdit(this);
    m_jia = new CJineEdit(this);
    m_zonge = new CJineEdit(this);
    figures->addWidget(new QLabel(QStringLiteral("期初库存:"), this), 0, 0);
    figures->addWidget(m_kucun, 0, 1);
    figures->addWidget(new QLabel(QStringLiteral("进货均价:"), this), 1, 0);
    figures->addWidget(m_jia, 1, 1);
    figures->addWidget(new QLabel(QStringLiteral("合计金额:"), this), 2, 0);
    figures->addWidget(m_zonge, 2, 1);
    // The empty third column takes up the spare width, so the three edits do not stretch with the
    // dialog.
    figures->setColumnStretch(2, 1);
    lay->addLayout(figures);
    auto* bottom = new QHBoxLayout;
    m_autoLast = new QCheckBox(QStringLiteral("自动获得上次数据"), this);
    bottom->addWidget(m_autoLast);
    bottom->addStretch();
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    bottom->addWidget(save);
    bottom->addWidget(cancel);
    lay->addLayout(bottom);

    // Only what the user types recomputes; texts the dialog sets do not.
    connect(m_kucun, &QLineEdit::textEdited, this, &CQcKucunDlg::OnChangeQuantity);
    connect(m_jia, &QLineEdit::textEdited, this, &CQcKucunDlg::OnChangePrice);
    connect(m_zonge, &QLineEdit::textEdited, this, &CQcKucunDlg::OnChangeAmount);
    connect(m_autoLast, &QCheckBox::clicked, this, &CQcKucunDlg::OnAutoLastData);
    connect(save, &QPushButton::clicked, this, &CQcKucunDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Mode "edit" replaces the description and figures with the stored ones. For a new product the
// caller's description stays, and the figures are replaced only if the account's switch is on;
// otherwise the members keep their values, by default quantity 1 and costs 0.
int CQcKucunDlg::DoModal()
{
    CAdoConn conn;
    if (m_strMode == QLatin1String("edit")) {
        // Taking over the previous product's figures would overwrite the stored ones being edited,
        // so the box is disabled in this mode.
        m_autoLast->setEnabled(false);
        StockDescription d;
        StockFigures f;
        if (!loadStock(conn, m_strQckcid.toLongLong(), m_strSpid.toLongLong(), m_strCkid.toLongLong(), &d, &f))
            return QDialog::Rejected;
        m_strSpming = d.spming;
        m_strBianma = d.bianma;
        m_strHuohao = d.huohao;
        m_strQuan = d.quan;
        m_strFguige = d.fguige;
        m_strGuige = d.guige;
        m_strChandi = d.chandi;
        m_strCangku = d.cangku;
        m_strKucun = f.kucun;
        m_strJia = f.jia;
        m_strZonge = f.zonge;
    } else if (lastRecordSwitch(conn)) {
        // The flag must be set before showMembers, which copies it to the check box.
        m_bAutoLast = true;
        const StockFigures f = lastFigures(conn, m_strQckcid.toLongLong());
        m_strKucun = f.kucun;
        m_strJia = f.jia;
        m_strZonge = f.zonge;
    }
    showMembers();
    return exec();
}

// Copies the controls into the members. Every handler calls this first, because showMembers writes
// all three figures back and would otherwise undo what was just typed.
void CQcKucunDlg::readControls()
{
    m_strKucun = m_kucun->text();
    m_strJia = m_jia->text();
    m_strZonge = m_zonge->text();
    m_bAutoLast = m_autoLast->isChecked();
}

void CQcKucunDlg::showMembers()
{
    const QString texts[8] = {m_strSpming, m_strBianma, m_strQuan, m_strHuohao, m_strChandi, m_strGuige, m_strCangku, m_strFguige};
    for (int i = 0; i < 8; ++i)
        m_values[i]->setText(texts[i]);
    // setText keeps the cursor of the edit being typed in only when its text is unchanged.
    for (auto [edit, text] : {std::pair{m_kucun, m_strKucun}, std::pair{m_jia, m_strJia}, std::pair{m_zonge, m_strZonge}})
        if (edit->text() != text)
            edit->setText(text);
    // setChecked does not raise clicked, so showing the flag does not run OnAutoLastData and store
    // the switch again.
    m_autoLast->setChecked(m_bAutoLast);
}

// Quantity and price lead to the amount. The price is left as it is, even when it was itself
// derived from an amount typed earlier.
void CQcKucunDlg::OnChangeQuantity()
{
    readControls();
    m_strZonge = amountFor(m_strKucun, m_strJia);
    showMembers();
}

void CQcKucunDlg::OnChangePrice()
{
    readControls();
    m_strZonge = amountFor(m_strKucun, m_strJia);
    showMembers();
}

// The other direction: a typed amount changes the unit cost and never the quantity.
void CQcKucunDlg::OnChangeAmount()
{
    readControls();
    m_strJia = priceFor(m_strKucun, m_strZonge);
    showMembers();
}

// Stores the switch for the account first and touches the figures only if that worked. Switched
// on, it takes the figures of the previous product; switched off, it puts back the defaults of
// StockFigures, so typed figures are replaced in both cases.
void CQcKucunDlg::OnAutoLastData()
{
    readControls();
    CAdoConn conn;
    if (!setLastRecordSwitch(conn, m_bAutoLast)) {
        // The click has already changed the box, and readControls has copied that state. Flipping
        // the flag back lets showMembers return the box to what is really stored.
        m_bAutoLast = !m_bAutoLast;
    } else {
        const StockFigures f = m_bAutoLast ? lastFigures(conn, m_strQckcid.toLongLong()) : StockFigures{};
        m_strKucun = f.kucun;
        m_strJia = f.jia;
        m_strZonge = f.zonge;
    }
    showMembers();
}

// A blank figure counts as 0, so a form with quantity 5 and both costs left empty is saved as 5, 0
// and 0. The members are normalized, not the edits, so after a refused save the user still sees
// what was typed.
void CQcKucunDlg::OnOK()
{
    readControls();
    // A figure that reads 0 is saved as "0"; one that is no number is refused by the save.
    for (QString* s : {&m_strKucun, &m_strJia, &m_strZonge})
        if (s->trimmed().isEmpty() || (money::isNumber(*s) && money::parse(*s) == 0))
            *s = QStringLiteral("0");
    CAdoConn conn;
    // Without a warehouse key, as for a new product or an account with no warehouse chosen, the
    // key is looked up from the warehouse's name.
    const qint64 ckid = m_strCkid.toLongLong() > 0 ? m_strCkid.toLongLong() : warehouseForSave(conn, m_strCangku);
    if (!saveStock(conn, m_strQckcid.toLongLong(), m_strSpid.toLongLong(), ckid, {m_strKucun, m_strJia, m_strZonge}))
        return;  // refused or failed, already shown; the figures stay
    accept();
}
