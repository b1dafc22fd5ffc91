#include "controls/ui/ListFrame.h"

#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/XlsxExport.h"
#include "controls/ui/CloseScreen.h"
#include "controls/ui/DengdaiDlg.h"
#include "controls/ui/ExportRun.h"
#include "controls/ui/Faces.h"
#include "controls/ui/FindPicture.h"
#include "controls/ui/HelpPage.h"
#include "controls/ui/IconButton.h"
#include "controls/ui/ListTableModel.h"
#include "controls/ui/picker/FindDlg.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QColor kSky(135, 206, 235);

QFont titleFont()
{
    QFont f(faces::kHei);
    f.setPointSize(14);
    f.setBold(true);
    return f;
}

// Paints every cell of a reversed row red, and a row in another state in its colour.
class ReversedRowDelegate final : public QStyledItemDelegate {
public:
    ReversedRowDelegate(int column, const QMap<int, quint32>& states, QObject* parent)
        : QStyledItemDelegate(parent), m_column(column), m_states(states)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(o, index);
        const int state = index.model()->index(index.row(), m_column).data(Qt::EditRole).toInt();
        const QColor c = state == 1 ? QColor(255, 0, 0) : m_states.contains(state) ? QColor::fromRgb(m_states.value(state)) : QColor();
        if (c.isValid()) {
            o->palette.setColor(QPalette::Text, c);
            o->palette.setColor(QPalette::HighlightedText, c);
        }
    }

private:
    int m_column;
    QMap<int, quint32> m_states;
};

}

// Named, not anonymous: a member of CListFrame::Fetching has this type.
namespace listframe {
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};
}

// The wait box on a refill, or on a page turn once a read of this list has
// been slow; the wait cursor with it, or once a read has taken long enough
// to be seen. A quick read changes neither: the cursor's change alone cost
// a tenth of a millisecond, as much as reading a small page.
class CListFrame::Fetching {
public:
    Fetching(CListFrame* list, bool refill) : m_list(list)
    {
        if (refill || list->m_lastReadMs >= kSlowReadMs) {
            // Made once a list and shown again for every read that shows it.
            const QString text = list->m_spec.waitText.isEmpty() ? kFetching : list->m_spec.waitText;
            if (!list->m_waitBox)
                list->m_waitBox = new CDengdaiDlg(list, text);
            else
                list->m_waitBox->showAgain(text);
            m_box = list->m_waitBox;
        }
        if (m_box || list->m_lastReadMs >= kSeenReadMs)
            m_cursor.emplace();
        m_clock.start();
    }
    ~Fetching()
    {
        m_list->m_lastReadMs = m_clock.elapsed();
        if (m_box)
            m_box->putAway();
    }

private:
    CListFrame* m_list;
    std::optional<listframe::WaitCursor> m_cursor;
    QPointer<CDengdaiDlg> m_box;
    QElapsedTimer m_clock;
};

CListFrame::CListFrame(ListSpec spec, QWidget* parent) : QWidget(parent), m_spec(std::move(spec)), m_pager(m_conn)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kSky);
    setPalette(pal);

    applySpec();

    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    m_title = new QLabel(m_spec.title, this);
    m_title->setFont(titleFont());
    m_title->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    head->addWidget(m_title);
    head->addStretch();
    auto* close = new CIconButton(QStringLiteral("×"), this);
    close->setFont(titleFont());
    close->SetColor(0, kSky);
    close->SetColor(2, kSky);
    close->setToolTip(QStringLiteral("关闭"));
    close->setFixedWidth(32);
    // Every screen built on the frame closes on it, whatever else it holds.
    connect(close, &QPushButton::clicked, this, [this] { closeScreen(this); });
    head->addWidget(close);
    m_closeButton = close;
    outer->addLayout(head);

    m_topBar = new QHBoxLayout;
    // Shown once the screen gives its find dialog.
    m_findButton = new CFindPicture(this);
    m_findButton->hide();
    connect(m_findButton, &QPushButton::clicked, this, &CListFrame::OnFind);
    m_topBar->addWidget(m_findButton);
    if (m_spec.searchBox) {
        m_search = new QLineEdit(this);
        faces::setLook(m_search, faces::kSong, 14);  // as every list's search box
        m_search->setPlaceholderText(m_spec.searchPrompt);
        m_search->setClearButtonEnabled(true);
        m_search->setToolTip(m_spec.searchTip);
        connect(m_search, &QLineEdit::returnPressed, this, &CListFrame::ApplySearchText);
        // The box emptied (its clear button, or the text deleted) while its
        // text narrows the list lists what Enter on an empty box lists.
        connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (text.isEmpty() && !m_searchApplied.isEmpty())
                ApplySearchText();
        });
        m_topBar->addWidget(m_search, 1);
    }
    m_topBar->addStretch();
    outer->addLayout(m_topBar);

    m_model = new ListTableModel(m_spec, m_pager, this);
    m_grid = new QTableView(this);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionsClickable(m_spec.titleSorts);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &CListFrame::sortByColumn);
    connect(m_grid, &QTableView::doubleClicked, this, &CListFrame::activateRow);
    // Enter on the current row opens it as a double click does.
    m_grid->installEventFilter(this);
    outer->addWidget(m_grid, 1);
    m_gridHint = new QLabel(this);
    m_gridHint->setObjectName(QStringLiteral("gridHint"));
    m_gridHint->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    m_gridHint->hide();
    outer->addWidget(m_gridHint);

    auto* pages = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    pages->addWidget(m_status);
    pages->addStretch();
    const char* tips[4] = {"第一页", "上一页", "下一页", "最后一页"};
    const QStyle::StandardPixmap icons[4] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                             QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
    void (CListFrame::*handlers[4])() = {&CListFrame::OnFirstPage, &CListFrame::OnPrevPage, &CListFrame::OnNextPage,
                                      &CListFrame::OnLastPage};
    for (int i = 0; i < 4; ++i) {
        m_pageButtons[i] = new CIconButton(QString(), this);
        m_pageButtons[i]->SetIcon(style()->standardIcon(icons[i]));
        m_pageButtons[i]->SetColor(0, kSky);
        m_pageButtons[i]->SetColor(2, kSky);
        m_pageButtons[i]->setToolTip(QString::fromUtf8(tips[i]));
        // A click leaves the keys where they were, in the grid: on a page
        // button the arrow keys would walk the focus on out of the list (to
        // the screen's category tree, say, which lists anew from page 1).
        m_pageButtons[i]->setFocusPolicy(Qt::TabFocus);
        connect(m_pageButtons[i], &QPushButton::clicked, this, handlers[i]);
        pages->addWidget(m_pageButtons[i]);
    }
    outer->addLayout(pages);
    if (!m_spec.pageStatus) {
        m_status->hide();
        for (CIconButton* b : m_pageButtons)
            b->hide();
    }

    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    outer->addLayout(m_buttons);

    layColumns();
    int section = m_spec.numbered ? 1 : 0;
    for (const ListColumn& c : m_spec.columns) {
        if (!m_spec.reversedField.isEmpty() && c.field == m_spec.reversedField)
            m_grid->setItemDelegate(new ReversedRowDelegate(section, m_spec.stateColours, this));
        ++section;
    }
}

void CListFrame::layColumns()
{
    // A key column (width 0) is for the screen's own use: never shown.
    int section = m_spec.numbered ? 1 : 0;
    if (m_spec.numbered)
        m_grid->setColumnWidth(0, twips::pixels(800));
    for (const ListColumn& c : m_spec.columns) {
        if (c.width <= 0)
            m_grid->setColumnHidden(section, true);
        else
            m_grid->setColumnWidth(section, c.width);
        ++section;
    }
}

void CListFrame::setHeader(QHeaderView* header)
{
    // A new header knows nothing of the old one's widths and hidden columns.
    m_grid->setHorizontalHeader(header);
    header->setSectionsClickable(m_spec.titleSorts);
    connect(header, &QHeaderView::sectionClicked, this, &CListFrame::sortByColumn, Qt::UniqueConnection);
    layColumns();
}

CListFrame::~CListFrame()
{
    // The grid outlives the frame's members (a child, deleted with the
    // widget): a frame shown as a window of its own is hidden there, its
    // titles asked of a model whose spec has gone.
    m_grid->setModel(nullptr);
}

void CListFrame::applySpec()
{
    m_pager.setSpec(m_spec);
}

void CListFrame::setSpec(const ListSpec& spec)
{
    m_spec = spec;
    applySpec();
    m_grid->horizontalHeader()->setSectionsClickable(m_spec.titleSorts);
    const int c = m_sortSection >= 0 ? m_model->specColumn(m_sortSection) : -1;
    if (c >= 0 && c < m_spec.columns.size() && !m_spec.columns[c].expr.isEmpty())
        m_pager.setSort(m_spec.columns[c].expr, false);
}

QPushButton* CListFrame::addButton(const QString& caption, const std::function<void()>& onClick)
{
    return insertButton(m_buttons->count() - 1, caption, onClick);  // before the closing stretch
}

QPushButton* CListFrame::insertButton(int position, const QString& caption, const std::function<void()>& onClick)
{
    auto* b = new QPushButton(caption, this);
    connect(b, &QPushButton::clicked, this, onClick);
    m_buttons->insertWidget(qBound(0, position, m_buttons->count() - 1), b);
    return b;
}

void CListFrame::setGridHint(const QString& hint)
{
    m_gridHint->setText(hint);
    m_gridHint->setVisible(!hint.isEmpty());
}

QPushButton* CListFrame::addShowAllButton() { return addButton(QStringLiteral("显示全部"), [this] { OnShowAll(); }); }

QPushButton* CListFrame::addExportButton() { return addButton(QStringLiteral("导出EXCEL"), [this] { OnExportExcel(); }); }

QPushButton* CListFrame::addHelpButton(const QString& page)
{
    return addButton(QStringLiteral("帮助"), [page] { openHelpPage(page); });
}

void CListFrame::setShowAll(const std::function<void()>& reset, const std::function<bool()>& refresh)
{
    m_showAllReset = reset;
    m_showAllRefresh = refresh;
}

void CListFrame::setFindHandler(const std::function<bool(ListFilter*)>& find)
{
    m_find = find;
    m_findButton->setVisible(bool(find));
}

void CListFrame::setFindKind(const QString& kind, const find::ColumnMap& columns,
                             const std::function<void(CFindDlg*)>& prepare)
{
    setFindHandler([this, kind, columns, prepare](ListFilter* out) {
        CFindDlg dlg(this);
        dlg.m_strKind = kind;
        if (prepare)
            prepare(&dlg);
        if (dlg.DoModal() != QDialog::Accepted)
            return false;
        const find::FilterSql f = find::toSql(dlg.m_filter, columns);
        out->where = f.where;
        out->binds = f.binds;
        out->planForValues = f.planForValues;
        return f.ok;
    });
}

void CListFrame::setExtraFilter(const ListFilter& f)
{
    if (m_oneCondition)
        clearConditions();
    m_extraFilter = f;
}

void CListFrame::clearConditions()
{
    m_findFilter = ListFilter();
    m_extraFilter = ListFilter();
    // The box keeps what was typed; it narrows the list again on Enter.
    m_searchApplied.clear();
}

void CListFrame::setColumnVisible(const QString& field, bool visible)
{
    for (int c = 0; c < m_spec.columns.size(); ++c)
        if (m_spec.columns[c].field == field)
            m_grid->setColumnHidden(c + (m_spec.numbered ? 1 : 0), !visible || m_spec.columns[c].width <= 0);
}

int CListFrame::sectionOf(const QString& field) const
{
    for (int c = 0; c < m_spec.columns.size(); ++c)
        if (m_spec.columns[c].field == field)
            return c + (m_spec.numbered ? 1 : 0);
    return -1;
}

ListFilter CListFrame::combined(const ListFilter& extra) const
{
    // The find dialog's and the screen's own conditions hold together.
    ListFilter all;
    QStringList parts;
    for (const ListFilter* f : {&m_findFilter, &extra})
        if (!f->isEmpty()) {
            // A find dialog's fragment comes as " AND (...) AND ...", to be appended.
            QString where = f->where.trimmed();
            if (where.startsWith(QLatin1String("AND "), Qt::CaseInsensitive))
                where = where.mid(4);
            parts.append(QLatin1Char('(') + where + QLatin1Char(')'));
            all.binds += f->binds;
            all.planForValues = all.planForValues || f->planForValues;
            // A period's key bounds hold for the rows of both conditions.
            if (f->periodKeys)
                all.periodKeys = f->periodKeys;
        }
    all.where = parts.join(QStringLiteral(" AND "));
    return all;
}

void CListFrame::applyFilters()
{
    m_pager.setFilter(combined(m_extraFilter));
    m_pager.setSearch(m_spec.searchFields, m_searchApplied);
}

qint64 CListFrame::countWith(const ListFilter& extra)
{
    ListPager p(m_conn);
    p.setSpec(m_spec);
    p.setPageSize(1);
    p.setFilter(combined(extra));
    p.setSearch(m_spec.searchFields, m_searchApplied);
    return p.refresh() ? p.rowCount() : -1;
}

bool CListFrame::RefreshGrid() { return readFrom(0, true, true); }

// The page on screen: a new spec or filter has reset the pager's.
bool CListFrame::RefreshPage() { return readPageAgain(true); }

bool CListFrame::readPageAgain(bool waitBox) { return readFrom(m_shownPage, waitBox, true); }

bool CListFrame::readFrom(int page, bool waitBox, bool conditions)
{
    bool ok = false;
    // The count and totals a read at the page's place leaves to the
    // counting threads start before its page is read, beside it.
    const std::optional<CountRequest> before = m_countRequest;
    std::optional<CountRequest> early;
    {
        Fetching wait(this, waitBox);
        if (conditions)
            applyFilters();
        m_pager.setCountStart([this, &early](const CountRequest& r) {
            early = r;
            startCount(r);
        });
        ok = m_pager.readPage(page);
        m_pager.setCountStart({});
    }
    if (ok) {
        m_stale = false;
        // The page shows before its count and totals, unless finding it took
        // the count (the last page); a count under way is of the page before,
        // but where the page came from the edge of the one before, nothing
        // changed and the count shown or under way stands. A count started
        // beside the page stands unless the read then counted at once (past
        // the end), which leaves its totals to read.
        if (!m_pager.keptCount()) {
            if (m_pager.countKnown() && m_pager.totalsKnown())
                m_counter.drop();
            else if (!early || !m_pager.isCurrent(*early))
                startCount(m_pager.countRequest());
        }
    } else if (early) {
        // The page on screen stays, with its count and totals: what was
        // still to come of them is read again (the early start stopped it),
        // and the early count of the read that failed goes.
        if (!(m_pager.countKnown() && m_pager.totalsKnown()) && before && m_pager.isCurrent(*before)) {
            CountRequest again = *before;
            again.counted = m_pager.countKnown();
            startCount(again);
        } else {
            m_counter.drop();
        }
    }
    showPage(ok);
    if (ok && m_pager.countKnown() && m_pager.totalsKnown())
        Q_EMIT counted();
    return ok;
}

void CListFrame::startCount(const CountRequest& request)
{
    m_countRequest = request;
    m_counter.start(request, m_conn.userId(), [this](const ListCount& c) { countArrived(c); });
}

void CListFrame::countArrived(const ListCount& count)
{
    if (!m_pager.isCurrent(count))
        return;  // of a set no longer on screen
    const bool ok = m_pager.setCount(count);
    showPageState();
    if (!ok) {
        prompt::error(count.error);  // the page stays
        return;
    }
    if (count.totalsRead) {
        m_model->totalsChanged();
        Q_EMIT counted();
    }
}

bool CListFrame::waitForCount(int timeoutMs) { return m_counter.wait(timeoutMs); }

// Every read of a page ends here: a refill, a re-read, a page turn, a click
// on a title.
void CListFrame::showPage(bool ok)
{
    if (!ok) {
        prompt::error(m_pager.lastError());  // the grid keeps what it showed, its columns too
        return;
    }
    // The screen's column switches as they are saved now, with the rows
    // they go with.
    if (m_beforeRead)
        m_beforeRead();
    m_model->reload();
    m_read = true;
    // Another page shows from its top; the same page read again stays
    // where the eye was.
    if (m_shownPage != m_pager.page())
        m_grid->scrollToTop();
    m_shownPage = m_pager.page();
    showPageState();
}

void CListFrame::showPageState()
{
    m_status->setText(m_pager.statusText());
    const bool any = !m_pager.isEmpty();
    m_pageButtons[0]->setEnabled(any);
    m_pageButtons[1]->setEnabled(any && m_pager.page() > 0);
    m_pageButtons[2]->setEnabled(any && m_pager.hasNextPage());
    // The last page counts the list itself.
    m_pageButtons[3]->setEnabled(any);
}

void CListFrame::OnShowAll()
{
    clearConditions();
    if (!m_spec.showAllKeepsOrder) {
        m_sortSection = -1;
        m_pager.clearSort();
    }
    if (m_showAllReset)
        m_showAllReset();
    if (m_showAllRefresh)
        m_showAllRefresh();
    else
        RefreshGrid();
}

// Each page button reads its page at its place and counts the list again;
// ▶ and ◀ where nothing changed turn from the page's edge and keep the count.
void CListFrame::OnFirstPage() { readFrom(0, false, false); }
void CListFrame::OnPrevPage() { readFrom(std::max(m_shownPage - 1, 0), false, false); }
void CListFrame::OnNextPage() { readFrom(m_shownPage + 1, false, false); }
void CListFrame::OnLastPage() { readFrom(ListPager::kLastPage, false, false); }

void CListFrame::ApplySearchText()
{
    m_searchApplied = m_search ? m_search->text() : QString();
    if (m_oneCondition || m_searchOrFind)
        m_findFilter = ListFilter();
    if (m_oneCondition)
        m_extraFilter = ListFilter();
    RefreshGrid();
    if (m_search) {
        // The wait box may have taken the keyboard while the list was read.
        m_search->setFocus(Qt::OtherFocusReason);
        m_search->selectAll();
    }
}

void CListFrame::OnFind()
{
    ListFilter f;
    if (!m_find || !m_find(&f))
        return;  // Cancel changes nothing
    if (m_oneCondition)
        clearConditions();
    if (m_searchOrFind)
        m_searchApplied.clear();  // the box keeps what was typed
    m_findFilter = f;
    RefreshGrid();
}

void CListFrame::sortByColumn(int section)
{
    if (!m_spec.titleSorts)
        return;
    // A click on a title sorts by it ascending, the second click as the
    // first; a title that sorts nothing keeps the order. Either way the page
    // of the same number is read again, and the list counted again.
    const int c = m_model->specColumn(section);
    if (c >= 0 && !m_spec.columns[c].expr.isEmpty() && m_spec.columns[c].sortable) {
        m_sortSection = section;
        m_pager.setSort(m_spec.columns[c].expr, false);
    }
    readFrom(m_shownPage, true, false);
}

int CListFrame::currentPageRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? m_model->pageRow(i.row()) : -1;
}

void CListFrame::activateRow(const QModelIndex& index)
{
    const int r = index.isValid() ? m_model->pageRow(index.row()) : -1;
    if (r >= 0)
        Q_EMIT rowActivated(r);
}

bool CListFrame::eventFilter(QObject* o, QEvent* e)
{
    if (m_waitingForDialog && o == window() && e->type() == QEvent::WindowUnblocked) {
        m_waitingForDialog = false;
        o->removeEventFilter(this);
        queueStaleRead();
    }
    if (o == m_grid && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // The row the keyboard is on, also when Tab brought the focus there
        // without selecting it: the row the buttons under the grid act on.
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && m_grid->currentIndex().isValid()) {
            activateRow(m_grid->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void CListFrame::ensureCurrentRow()
{
    if (!m_grid->currentIndex().isValid() && m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
}

QVariant CListFrame::currentValue(const QString& field) const
{
    const int r = currentPageRow();
    const int c = m_pager.columnIndex(field);
    if (r < 0 || c < 0 || r >= m_pager.rows().size())
        return {};
    return m_pager.rows()[r][c];
}

QString CListFrame::OnExportExcel(bool openAfterwards)
{
    if (!m_spec.exportRight.isEmpty() && !rights::check(m_spec.exportRight, 2))
        return {};
    QList<ExportColumn> columns = m_spec.exportColumns;
    if (columns.isEmpty())
        for (int c = 0; c < m_spec.columns.size(); ++c)
            if (m_spec.columns[c].width > 0 && !m_grid->isColumnHidden(c + (m_spec.numbered ? 1 : 0)))
                columns.append({m_spec.columns[c].field, m_spec.columns[c].caption});
    const QString folder = m_spec.exportFolderName.isEmpty() ? QStringLiteral("导出") + m_spec.title
                                                             : m_spec.exportFolderName;
    const QString path = exportFilePath(folder);
    return runExport(path, [&](QString* error) {
        applyFilters();
        return exportQuery(m_conn, m_pager.allRowsSql(m_spec.exportWhere, m_spec.exportOrderBy), columns, path, error);
    }, openAfterwards);
}
