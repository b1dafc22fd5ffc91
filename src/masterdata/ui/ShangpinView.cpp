/*
 * Runs the product screen: a paged list beside a category tree, with buttons that add, copy, edit,
 * delete, export and import products. Nearly every action on a product goes from the current page
 * row through spidAt to a spid, where 0 stands for no product, and the spid is handed to the
 * product service or to the product dialog. The tree's choice is kept in m_category, which filters
 * the list and also prefills the category of a blank add. Batch mode keeps its ticks as spids in
 * m_ticked, outside the grid's model, so a model reset empties them and a repaint is enough to
 * show a change.
 */
#include "masterdata/ui/ShangpinView.h"

#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/DisplaySwitches.h"
#include "controls/ExcelReader.h"
#include "controls/find/Filter.h"
#include "controls/ui/DaoruDlg.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "masterdata/Categories.h"
#include "masterdata/MasterTexts.h"
#include "masterdata/ProductImport.h"
#include "masterdata/ProductList.h"
#include "masterdata/Products.h"
#include "masterdata/ui/CategoryTree.h"
#include "masterdata/ui/ScreenButtons.h"
#include "masterdata/ui/LeiDlg.h"
#include "masterdata/ui/ShangpinDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeWidget>

using namespace mastertexts;

namespace {
// Shows "√" in the column "选中" of a row ticked for the batch delete.
class TickDelegate : public QStyledItemDelegate {
public:
    TickDelegate(const CShangpinView* view, QObject* parent) : QStyledItemDelegate(parent), m_view(view) {}

protected:
    // The tick is worked out at paint time from the view's list and is not stored in the model.
    // That is why changing m_ticked needs just a repaint of the viewport.
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(o, index);
        o->text = m_view->isTicked(index.row()) ? QStringLiteral("√") : QString();
    }

private:
    const CShangpinView* m_view;
};
}

CShangpinView::CShangpinView(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("商品信息"));
    auto* lay = new QHBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setMaximumWidth(220);
    lay->addWidget(m_tree);
    m_frame = new CListFrame(productlist::spec(theApp.m_nPageShangpin), this);
    // The tree, the search box and the find dialog each replace the condition before.
    m_frame->setOneConditionAtATime(true);
    lay->addWidget(m_frame, 1);
    m_batch = new QCheckBox(QStringLiteral("设置批量删除"), this);
    m_selectAll = new QCheckBox(QStringLiteral("全部选中"), this);
    m_selectAll->hide();
    // m_batch has to exist before this hook can run, because applyColumnSwitches reads its state;
    // the first RefreshGrid comes at the end of the constructor.
    m_frame->setBeforeRead([this] { applyColumnSwitches(); });
    m_frame->topBar()->addWidget(m_batch);
    m_frame->topBar()->addWidget(m_selectAll);
    m_frame->addButton(QStringLiteral("空白新增"), [this] { OnAddRecord(); });
    m_frame->addButton(QStringLiteral("复制新增"), [this] { OnCopyAdd(); });
    m_frame->addButton(QStringLiteral("编辑商品"), [this] { OnEditRecord(); });
    m_frame->addButton(QStringLiteral("删除商品(DEL)"), [this] { OnDeleteRecord(); });
    m_frame->addShowAllButton();
    m_menuButton = m_frame->addButton(QStringLiteral("▲导出/导入"), [this] { OnExportImportMenu(); });
    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("导出EXCEL"), this, [this] { OnExportExcel(); });
    m_menu->addAction(QStringLiteral("EXCEL导入"), this, [this] { OnImportExcel(); });
    m_frame->addButton(QStringLiteral("分类设置"), [this] { OnCategorySettings(); });
    m_frame->addButton(QStringLiteral("帮助"), [] { openHelpPage(QStringLiteral("shangpin-list")); });
    m_frame->setFindKind(QStringLiteral("商品查询"),
                         find::ColumnMap::same({"spming", "pinyin", "bianma", "huohao", "guige", "chandi"}, "a")
                             .set("quan", "b.quan")
                             .searchIn(m_frame->spec().query.from));
    m_frame->grid()->setToolTip(QStringLiteral("单击列表标题排序,双击选中修改"));
    m_frame->grid()->setItemDelegateForColumn(m_frame->sectionOf(productlist::kTickField), new TickDelegate(this, this));
    connect(m_frame->grid(), &QTableView::clicked, this, [this](const QModelIndex& i) { OnClickGrid(i.row()); });
    connect(m_frame, &CListFrame::rowActivated, this, [this] { EditSelectedProduct(); });
    // Every new page, sort or filter clears the ticks.
    connect(m_frame->grid()->model(), &QAbstractItemModel::modelReset, this, [this] { m_ticked.clear(); });
    // clicked is emitted for the user's click but not for setChecked, so both handlers can set
    // their own box without being called again.
    connect(m_batch, &QCheckBox::clicked, this, &CShangpinView::OnBatchDeleteMode);
    connect(m_selectAll, &QCheckBox::clicked, this, &CShangpinView::OnSelectAll);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { OnSelchangedTree(item); });
    m_frame->RefreshGrid();
    BuildCategoryTree();
}

void CShangpinView::applyColumnSwitches()
{
    // Each optional column shows while its switch is on.
    QList<DisplaySwitch> switches;
    QString error;
    displayswitches::load(m_frame->conn(), QStringLiteral("shangpin"), &switches, &error);
    // A column starts as off, so one whose switch is not in the loaded list is hidden.
    for (const auto& [ming, column] : kProductOptions) {
        bool on = false;
        for (const DisplaySwitch& sw : switches)
            if (sw.ming == ming)
                on = sw.on;
        m_frame->setColumnVisible(column, on);
    }
    m_frame->setColumnVisible(productlist::kTickField, m_batch->isChecked());
}

void CShangpinView::BuildCategoryTree() { fillCategoryTree(m_tree); }

// A null item and an item without category data both mean no category: the list shows everything,
// and the emptied m_category leaves the next blank add without a preset category.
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

// With no current row this answers 0 even when the page is empty. Callers must therefore pass the
// result through spidAt, which turns a row that is not there into spid 0.
int CShangpinView::chosenRow() const
{
    const int row = m_frame->currentPageRow();
    return row >= 0 ? row : 0;
}

// Returns 0 for a row outside the loaded page or when the query has no spid column; callers test
// for a value above 0 before they act.
qint64 CShangpinView::spidAt(int pageRow) const
{
    auto& pager = m_frame->pager();
    const int c = pager.columnIndex(QStringLiteral("spid"));
    if (pageRow < 0 || pageRow >= pager.rows().size() || c < 0)
        return 0;
    return pager.rows()[pageRow][c].toLongLong();
}

bool CShangpinView::isTicked(int pageRow) const
{
    const qint64 spid = spidAt(pageRow);
    return spid > 0 && m_ticked.contains(spid);
}

void CShangpinView::OnClickGrid(int pageRow)
{
    // Outside batch mode a click only chooses the row.
    if (!m_batch->isChecked())
        return;
    const qint64 spid = spidAt(pageRow);
    if (spid <= 0)
        return;
    // removeAll returns how many entries it removed, so 0 means the product was not ticked yet.
    // With 5 and 9 ticked, a click on 5 leaves 9, and a second click gives 9, 5.
    if (!m_ticked.removeAll(spid))
        m_ticked.append(spid);
    // A repaint is used rather than a refresh, because a model reset would clear the ticks just
    // made.
    m_frame->grid()->viewport()->update();
}

// Sets the box itself so that a call from code has the same effect as a click. The refresh runs
// the column switches again, which shows or hides the tick column.
void CShangpinView::OnBatchDeleteMode(bool on)
{
    m_batch->setChecked(on);
    m_selectAll->setVisible(on);
    m_selectAll->setChecked(false);
    m_frame->RefreshPage();
}

// Ticks the rows of the loaded page, not the whole filter. The list is emptied first so that
// products ticked by hand before are not entered twice.
void CShangpinView::OnSelectAll(bool on)
{
    m_selectAll->setChecked(on);
    m_ticked.clear();
    if (on)
        for (int r = 0; r < m_frame->pager().rows().size(); ++r)
            if (const qint64 spid = spidAt(r); spid > 0)
                m_ticked.append(spid);
    m_frame->grid()->viewport()->update();
}

// Serves blank add (spid 0), copy (mode "add" with a spid) and edit. The product is loaded afresh
// by its spid instead of being taken from the grid row, and the dialog does not open when that
// load gives nothing.
void CShangpinView::openDialog(const QString& mode, qint64 spid, bool copy)
{
    CShangpinDlg dlg(this);
    dlg.m_strMode = mode;
    dlg.m_bFromCopy = copy;
    if (spid > 0) {
        CAdoConn conn;
        const auto p = products::load(conn, spid);
        if (!p) {
            if (copy)
                BuildCategoryTree();
            return;
        }
        dlg.m_product = *p;
    } else if (!m_category.isEmpty()) {
        dlg.m_product.quan = m_category;
    }
    // Each product added shows at the top of the list at once.
    dlg.onAdded = [this] {
        m_frame->pager().setSort(QStringLiteral("a.spid"), true);
        m_frame->RefreshPage();
    };
    // An add has already refreshed the list through onAdded, so just an accepted edit does it
    // here. The tree is rebuilt after an add even when the dialog was cancelled, since categories
    // can be reached from inside it.
    if (dlg.DoModal() == QDialog::Accepted && mode == QLatin1String("edit"))
        m_frame->RefreshPage();
    if (mode == QLatin1String("add"))
        BuildCategoryTree();
}

void CShangpinView::OnAddRecord() { openDialog(QStringLiteral("add"), 0, false); }

void CShangpinView::OnCopyAdd()
{
    if (const qint64 spid = spidAt(chosenRow()); spid > 0)
        openDialog(QStringLiteral("add"), spid, true);
}

void CShangpinView::OnEditRecord()
{
    if (rights::check(kFnProducts, rights::Operate))
        EditSelectedProduct();
}

void CShangpinView::EditSelectedProduct()
{
    if (const qint64 spid = spidAt(chosenRow()); spid > 0)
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
        // The products in use are named and kept; the others go in one unit.
        {
            // The inner braces destroy the waiting notice before the list is read again.
            prompt::Waiting wait(QStringLiteral("正在删除,请耐心稍候..."));
            products::removeMany(conn, m_ticked, nullptr);
        }
        m_selectAll->setChecked(false);
        // The page is refreshed whatever removeMany did, because some products may be gone while
        // others were kept.
        m_frame->RefreshPage();
        return;
    }
    // The row is read once and used for both the spid and the name, so the question names the very
    // product that is then deleted.
    const int row = chosenRow();
    const qint64 spid = spidAt(row);
    if (spid <= 0)
        return;
    const int nameCol = m_frame->pager().columnIndex(QStringLiteral("spming"));
    if (!prompt::yes(askDeleteProduct(m_frame->pager().rows()[row][nameCol].toString()), kAsk))
        return;
    if (products::removeOne(conn, spid))
        m_frame->RefreshPage();
}

void CShangpinView::OnCategorySettings()
{
    if (!rights::check(kFnCategories, rights::View))
        return;
    CLeiDlg dlg(this);
    dlg.DoModal();
    // The dialog's result is not consulted: the list and the tree are read again however it was
    // closed.
    m_frame->RefreshPage();
    BuildCategoryTree();
}

void CShangpinView::OnExportImportMenu()
{
    // Opens the menu upwards: with the button's top at y 700 and a menu 60 high, it starts at 640
    // and ends at the button's edge.
    m_menu->popup(m_menuButton->mapToGlobal(QPoint(0, 0)) - QPoint(0, m_menu->sizeHint().height()));
}

QString CShangpinView::OnExportExcel(bool openAfterwards)
{
    // The workbook lists the filtered products in the order they were
    // entered, whatever the screen is sorted by; the screen keeps its sort.
    ListPager& pager = m_frame->pager();
    // The current sort has to be read before clearSort drops it. first() needs at least one term
    // in the order.
    const OrderTerm sort = pager.order().first();
    pager.clearSort();
    const QString path = m_frame->OnExportExcel(openAfterwards);
    // Ascending a.spid is the order of entry that clearSort leaves behind, so that one case needs
    // no restoring.
    if (sort.expr != QLatin1String("a.spid") || sort.descending)
        pager.setSort(sort.expr, sort.descending);
    return path;
}

void CShangpinView::OnImportExcel()
{
    // An import writes products: it needs the operate right.
    if (!rights::check(kFnProducts, rights::Operate))
        return;
    CAdoConn conn;
    // This one answer decides three things: whether the user is warned, whether a warehouse is
    // asked for, and how the import treats the rows.
    const bool opened = products::booksOpened(conn);
    if (opened && !prompt::yes(kImportBooksOpen, kAsk))
        return;
    CDaoruDlg files(QString(), this);
    if (files.exec() != QDialog::Accepted)
        return;
    ExcelSheet sheet;
    if (!files.readSheet(&sheet, kError))
        return;
    // The warehouse of the opening stock: asked for only before the books are opened.
    qint64 ckid = conn.Scalar(Sql("SELECT ckid FROM dian.cangku WHERE userid=:userid ORDER BY ckid")).toLongLong();
    // Just the count is wanted here. With one warehouse the ckid read above stands, with none it
    // is 0, and the picker opens from two upwards.
    int count = 0;
    products::soleWarehouseName(conn, &count);
    if (!opened && count > 1) {
        const auto w = pickWarehouse(this);
        if (!w)
            return;
        ckid = w->ckid;
    }
    const productimport::Outcome o = productimport::write(conn, sheet.rows, opened, ckid);
    if (!o.ok) {
        prompt::warning(o.message, kError);
        return;
    }
    prompt::info(kImportDone, kDoneInfo);
    m_frame->RefreshPage();
    BuildCategoryTree();
}
