#include "masterdata/ui/ShangpinView.h"

#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/ExcelReader.h"
#include "controls/find/Filter.h"
#include "controls/ui/DaoruDlg.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/picker/FindDlg.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "data/Dialect.h"
#include "masterdata/Categories.h"
#include "masterdata/MasterTexts.h"
#include "masterdata/ProductImport.h"
#include "masterdata/ProductList.h"
#include "masterdata/Products.h"
#include "masterdata/ui/CategoryTree.h"
#include "masterdata/ui/LeiDlg.h"
#include "masterdata/ui/ShangpinDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QTableView>
#include <QTreeWidget>

using namespace mastertexts;

CShangpinView::CShangpinView(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("商品信息"));
    auto* lay = new QHBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setMaximumWidth(220);
    lay->addWidget(m_tree);
    m_frame = new CListFrame(productlist::spec(theApp.m_nPageShangpin), this);
    lay->addWidget(m_frame, 1);
    m_batch = new QCheckBox(QStringLiteral("设置批量删除"), this);
    m_frame->topBar()->addWidget(m_batch);
    m_frame->addButton(QStringLiteral("空白新增"), [this] { OnAddRecord(); });
    m_frame->addButton(QStringLiteral("复制新增"), [this] { OnCopyAdd(); });
    m_frame->addButton(QStringLiteral("编辑商品"), [this] { OnEditRecord(); });
    m_frame->addButton(QStringLiteral("删除商品(DEL)"), [this] { OnDeleteRecord(); });
    m_frame->addShowAllButton();
    m_frame->addExportButton();
    m_frame->addButton(QStringLiteral("EXCEL导入"), [this] { OnImportExcel(); });
    m_frame->addButton(QStringLiteral("分类设置"), [this] { OnCategorySettings(); });
    m_frame->setFindHandler([this](ListFilter* out) {
        CFindDlg dlg(this);
        dlg.m_strKind = QStringLiteral("商品查询");
        if (dlg.DoModal() != QDialog::Accepted)
            return false;
        const find::FilterSql f = find::toSql(
            dlg.m_filter, find::ColumnMap::same({"spming", "pinyin", "bianma", "huohao", "guige", "chandi"}, "a").set("quan", "b.quan"));
        out->where = f.where;
        out->binds = f.binds;
        return f.ok;
    });
    connect(m_frame, &CListFrame::rowActivated, this, [this](int row) {
        if (m_batch->isChecked())
            setTicked(row, !m_ticked.contains(m_frame->currentValue("spid").toLongLong()));
        else
            openDialog(QStringLiteral("edit"), currentSpid(), false);
    });
    connect(m_batch, &QCheckBox::toggled, this, [this] { m_ticked.clear(); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { OnSelchangedTree(item); });
    m_frame->RefreshGrid();
    BuildCategoryTree();
}

void CShangpinView::BuildCategoryTree() { fillCategoryTree(m_tree); }

void CShangpinView::OnSelchangedTree(QTreeWidgetItem* item)
{
    m_category = item ? item->data(0, Qt::UserRole).toString() : QString();
    if (m_category.isEmpty()) {
        m_frame->OnShowAll();
        return;
    }
    // The chosen category and everything below it, by exact path prefix.
    m_frame->setExtraFilter(productlist::categoryFilter(m_category));
    m_frame->RefreshGrid();
}

qint64 CShangpinView::currentSpid() const { return m_frame->currentValue("spid").toLongLong(); }

QList<qint64> CShangpinView::tickedIds() const { return m_ticked; }

void CShangpinView::setTicked(int pageRow, bool ticked)
{
    Q_UNUSED(pageRow);
    const qint64 spid = currentSpid();
    if (spid <= 0)
        return;
    if (ticked && !m_ticked.contains(spid))
        m_ticked.append(spid);
    else if (!ticked)
        m_ticked.removeAll(spid);
}

void CShangpinView::openDialog(const QString& mode, qint64 spid, bool copy)
{
    CShangpinDlg dlg(this);
    dlg.m_strMode = mode;
    dlg.m_bFromCopy = copy;
    if (spid > 0) {
        CAdoConn conn;
        const auto p = products::load(conn, spid);
        if (!p)
            return;
        dlg.m_product = *p;
    } else if (!m_category.isEmpty()) {
        dlg.m_product.quan = m_category;
    }
    dlg.onAdded = [this] { m_frame->RefreshGrid(); };
    if (dlg.DoModal() == QDialog::Accepted || mode == QLatin1String("add"))
        m_frame->RefreshGrid();
    BuildCategoryTree();
}

void CShangpinView::OnAddRecord() { openDialog(QStringLiteral("add"), 0, false); }

void CShangpinView::OnCopyAdd()
{
    if (const qint64 spid = currentSpid(); spid > 0)
        openDialog(QStringLiteral("add"), spid, true);
}

void CShangpinView::OnEditRecord()
{
    if (!rights::check(kFnProducts, rights::Operate))
        return;
    if (const qint64 spid = currentSpid(); spid > 0)
        openDialog(QStringLiteral("edit"), spid, false);
}

void CShangpinView::OnDeleteRecord()
{
    if (!rights::check(kFnProducts, rights::Operate))
        return;
    CAdoConn conn;
    if (m_batch->isChecked()) {
        if (!prompt::yes(kAskBatchDelete, kAsk))
            return;
        if (products::removeMany(conn, m_ticked, nullptr))
            m_ticked.clear();
        m_frame->RefreshGrid();
        return;
    }
    const qint64 spid = currentSpid();
    if (spid <= 0)
        return;
    if (!prompt::yes(askDeleteProduct(m_frame->currentValue("spming").toString()), kAsk))
        return;
    if (products::removeOne(conn, spid))
        m_frame->RefreshGrid();
}

void CShangpinView::OnCategorySettings()
{
    if (!rights::check(kFnCategories, rights::View))
        return;
    CLeiDlg dlg(this);
    dlg.DoModal();
    m_frame->RefreshGrid();
    BuildCategoryTree();
}

void CShangpinView::OnImportExcel()
{
    if (!rights::check(kFnProducts, rights::Operate))
        return;
    CAdoConn conn;
    const bool opened = products::booksOpened(conn);
    if (opened && !prompt::yes(kImportBooksOpen, kAsk))
        return;
    CDaoruDlg files(QString(), this);
    if (files.exec() != QDialog::Accepted)
        return;
    theApp.m_bstrExcelPath = files.m_strPath;
    ExcelSheet sheet;
    QString error;
    if (!excel::readSheet(files.m_strPath, &sheet, &error, QStringLiteral("Sheet1"))) {
        prompt::info(error, kError);
        return;
    }
    // The warehouse of the opening stock: asked for only before the books are opened.
    qint64 ckid = conn.Scalar(Sql("SELECT ckid FROM dian.cangku WHERE userid=:userid ORDER BY ckid")).toLongLong();
    int count = 0;
    products::soleWarehouseName(conn, &count);
    if (!opened && count > 1) {
        CXuanzeDlg pick(this);
        pick.m_strKind = QStringLiteral("选择仓库");
        if (pick.DoModal() != QDialog::Accepted || pick.m_strId.isEmpty())
            return;
        ckid = pick.m_strId.toLongLong();
    }
    const productimport::Outcome o = productimport::write(conn, sheet.rows, opened, ckid);
    if (!o.ok) {
        prompt::info(o.message, kError);
        return;
    }
    prompt::info(kImportDone, kDone);
    m_frame->RefreshGrid();
    BuildCategoryTree();
}
