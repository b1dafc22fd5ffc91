#include "masterdata/ui/PlaceViews.h"

#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/AdoConn.h"
#include "masterdata/MasterTexts.h"
#include "masterdata/Places.h"
#include "masterdata/ui/ScreenButtons.h"
#include "masterdata/ui/PlaceDlgs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace mastertexts;

CPlaceView::CPlaceView(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    const bool wh = kind == Warehouses;
    setWindowTitle(wh ? QStringLiteral("仓库信息") : QStringLiteral("门店信息"));
    auto* lay = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(wh ? QStringLiteral("仓库信息") : QStringLiteral("门店(公司)信息"), this);
    title->setStyleSheet(QStringLiteral("color: rgb(0,0,255); font-size: 14pt; font-weight: bold;"));
    head->addWidget(title);
    head->addStretch();
    auto* close = new QPushButton(QStringLiteral("×"), this);
    close->setToolTip(QStringLiteral("关闭"));
    close->setFixedWidth(32);
    connect(close, &QPushButton::clicked, this, [this] { closeScreen(this); });
    head->addWidget(close);
    lay->addLayout(head);
    m_grid = new QTableWidget(this);
    const QStringList headers = wh ? QStringList{"ckid", QStringLiteral("仓库"), QStringLiteral("电话"), QStringLiteral("地址"), QStringLiteral("绑定本机")}
                                   : QStringList{"did", QStringLiteral("门店名称"), QStringLiteral("联系电话"), QStringLiteral("地址")};
    m_grid->setColumnCount(headers.size());
    m_grid->setHorizontalHeaderLabels(headers);
    m_grid->setColumnHidden(0, true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lay->addWidget(m_grid, 1);
    lay->addWidget(new QLabel(QStringLiteral("双击选中..."), this));
    auto* buttons = new QHBoxLayout;
    auto add = [&](const QString& caption, void (CPlaceView::*slot)()) {
        auto* b = new QPushButton(caption, this);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    add(wh ? QStringLiteral("添加仓库") : QStringLiteral("添加门店"), &CPlaceView::OnAddRecord);
    add(wh ? QStringLiteral("编辑仓库") : QStringLiteral("编辑门店"), &CPlaceView::OnEditRecord);
    add(wh ? QStringLiteral("删除仓库Del") : QStringLiteral("删除门店Del"), &CPlaceView::OnDeleteRecord);
    add(QStringLiteral("帮助"), &CPlaceView::OnHelpPage);
    buttons->addStretch();
    lay->addLayout(buttons);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &CPlaceView::EditCurrentRecord);
    RefreshGrid();
}

void CPlaceView::RefreshGrid()
{
    const bool wh = m_kind == Warehouses;
    CAdoConn conn;
    m_grid->setRowCount(0);
    conn.ForEach(wh ? Sql("SELECT ckid AS id, cangku AS name, tel, dizhi, shibie FROM dian.cangku WHERE userid=:userid ORDER BY ckid")
                    : Sql("SELECT did AS id, ming AS name, tel, dizhi, shibie FROM dian.dian WHERE userid=:userid ORDER BY did"),
                 [&](const QSqlRecord& r) {
                     const int row = m_grid->rowCount();
                     m_grid->insertRow(row);
                     for (int c = 0; c < 4; ++c)
                         m_grid->setItem(row, c, new QTableWidgetItem(r.value(c).toString()));
                     if (wh) {
                         const QString s = r.value("shibie").toString();
                         auto* bound = new QTableWidgetItem(!s.isEmpty() && s == theApp.m_strShibie ? QStringLiteral("√")
                                                                                                   : QStringLiteral("×"));
                         bound->setTextAlignment(Qt::AlignCenter);
                         m_grid->setItem(row, 4, bound);
                     }
                     return true;
                 });
}

qint64 CPlaceView::currentId() const
{
    int row = m_grid->currentRow();
    if (row < 0)
        row = 0;
    if (row >= m_grid->rowCount())
        return 0;
    return m_grid->item(row, 0)->text().toLongLong();
}

static const QString& rightOf(CPlaceView::Kind k) { return k == CPlaceView::Warehouses ? kFnWarehouses : kFnStores; }

void CPlaceView::OnHelpPage() { openHelpPage(m_kind == Warehouses ? QStringLiteral("cangku") : QStringLiteral("dian")); }

void CPlaceView::OnAddRecord()
{
    if (!rights::check(rightOf(m_kind), rights::Operate))
        return;
    if (m_kind == Warehouses) {
        CCangkuDlg dlg(this);
        dlg.onSaved = [this] { RefreshGrid(); };
        dlg.DoModal();
    } else {
        CShangdianDlg dlg(this);
        dlg.onSaved = [this] { RefreshGrid(); };
        dlg.DoModal();
    }
}

void CPlaceView::OnEditRecord()
{
    if (rights::check(rightOf(m_kind), rights::Operate))
        EditCurrentRecord();
}

void CPlaceView::EditCurrentRecord()
{
    const qint64 id = currentId();
    if (id <= 0)
        return;
    int result = QDialog::Rejected;
    if (m_kind == Warehouses) {
        CCangkuDlg dlg(this);
        dlg.m_strMode = QStringLiteral("edit");
        dlg.m_strId = QString::number(id);
        result = dlg.DoModal();
    } else {
        CShangdianDlg dlg(this);
        dlg.m_strMode = QStringLiteral("edit");
        dlg.m_strId = QString::number(id);
        result = dlg.DoModal();
    }
    if (result == QDialog::Accepted)
        RefreshGrid();
}

void CPlaceView::OnDeleteRecord()
{
    if (!rights::check(rightOf(m_kind), rights::Operate))
        return;
    const qint64 id = currentId();
    if (id <= 0)
        return;
    CAdoConn conn;
    if (m_kind == Warehouses) {
        if (prompt::yes(kWhAskDelete, kAsk) && warehouses::remove(conn, id))
            RefreshGrid();
    } else {
        if (prompt::yes(kStoreAskDelete, kAsk) && stores::remove(conn, id))
            RefreshGrid();
    }
}
