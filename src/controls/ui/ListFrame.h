#pragma once
// The frame of every list and report screen: title, close button "×", the
// "快速查询" find button and the search box, the grid of one page with its
// totals row, the page status and page buttons, and a row of buttons under
// the grid. A refill shows the first page at once; the count, the page
// status and the totals row follow from another thread ("正在统计…" until
// then) while the screen stays answerable. A screen gives its ListSpec and
// adds its own buttons:
//
//     auto* f = new CListFrame(spec, this);
//     f->addButton(QStringLiteral("查看单据"), [=] { open(f->currentValue("bianhao")); });
//     f->addShowAllButton();  f->addExportButton();
//     f->setFindKind(QStringLiteral("库存状况查询"), columns);  // the find dialog of the kind
//     connect(f, &CListFrame::rowActivated, ...);   // double click or Enter on a data row
//     f->RefreshGrid();
#include "controls/ListCounter.h"
#include "controls/ListPager.h"
#include "controls/ListSpec.h"
#include "controls/find/Filter.h"
#include "data/AdoConn.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QMdiSubWindow;
class QModelIndex;
class QHeaderView;
class QTableView;
class QLabel;
class QLineEdit;
class QHBoxLayout;
class QPushButton;
class CIconButton;
class ListTableModel;
class CFindDlg;
class CDengdaiDlg;

class CListFrame : public QWidget {
    Q_OBJECT
public:
    explicit CListFrame(ListSpec spec, QWidget* parent = nullptr);
    ~CListFrame() override;

    const ListSpec& spec() const { return m_spec; }
    ListPager& pager() { return m_pager; }
    CAdoConn& conn() { return m_conn; }
    QTableView* grid() const { return m_grid; }
    // Puts `header` over the grid (one of two rows, say) with the columns
    // laid out again: widths, key columns hidden, sorting by a title.
    void setHeader(QHeaderView* header);
    QHBoxLayout* topBar() const { return m_topBar; }  // warehouse or period choices go here
    QLabel* statusLabel() const { return m_status; }
    // The blue line under the grid ("双击选中..."); empty hides it.
    void setGridHint(const QString& hint);
    QLabel* gridHintLabel() const { return m_gridHint; }
    QLineEdit* searchEdit() const { return m_search; }
    // "×": closes the screen's child frame.
    QPushButton* closeButton() const { return m_closeButton; }

    QPushButton* addButton(const QString& caption, const std::function<void()>& onClick);
    // A button at `position` of the row under the grid (0: the first).
    QPushButton* insertButton(int position, const QString& caption, const std::function<void()>& onClick);
    QPushButton* addShowAllButton();  // "显示全部": OnShowAll()
    // What else "显示全部" puts back on this screen before the list is read
    // again (its period, warehouse or kind), and the screen's own refresh
    // when it does more than RefreshGrid() (empty: RefreshGrid()).
    void setShowAll(const std::function<void()>& reset, const std::function<bool()>& refresh = {});
    // What the screen applies to the grid at every read of a page before it
    // shows (a refill or a re-read, whoever asks for it, a page turn, a click
    // on a title): its column switches, read again each time. Not after a
    // failed read, which leaves the grid as it was.
    void setBeforeRead(const std::function<void()>& prepare) { m_beforeRead = prepare; }
    QPushButton* addExportButton();   // "导出EXCEL"
    QPushButton* addHelpButton(const QString& page);  // "帮助": the screen's help page
    // Shown while a page is read: on every refill, and on page turns once a
    // read has been slow.
    static inline const QString kFetching = QStringLiteral("正在获取数据,请稍候...");
    // The find dialog: fills the filter and returns true on OK.
    void setFindHandler(const std::function<bool(ListFilter*)>& find);
    // The usual handler: the find dialog of `kind` with the kind's criteria,
    // its fields mapped by `columns`; `prepare` gives the dialog what else
    // the screen hands it before it opens (the journal's kind and period).
    void setFindKind(const QString& kind, const find::ColumnMap& columns,
                     const std::function<void(CFindDlg*)>& prepare = {});
    // The condition of another control (category tree, period) that stays until showAll().
    void setExtraFilter(const ListFilter& f);
    // Reports hold one product condition at a time: a search, a find or a
    // category (setExtraFilter) replaces the others.
    void setOneConditionAtATime(bool on) { m_oneCondition = on; }
    // The search box and the find dialog replace each other's condition;
    // the extra condition (a screen's own) holds beside either.
    void setSearchReplacesFind(bool on) { m_searchOrFind = on; }
    // How many rows the list would hold with `extra` in place of its extra
    // condition (the search text and the find dialog's stay); -1 on failure.
    qint64 countWith(const ListFilter& extra);
    // Forgets the search, the find dialog's and the extra condition; the
    // sort and the text typed in the search box stay.
    void clearConditions();
    void setColumnVisible(const QString& field, bool visible);
    // The grid column that shows `field` (after "序号" where the list has it); -1 for none.
    int sectionOf(const QString& field) const;
    // Another query over the same columns (for example one warehouse's figures);
    // filters, search text and sort stay. Shown at the next refresh.
    void setSpec(const ListSpec& spec);

    // Value of a field in the current row of the page (invalid on the totals row).
    QVariant currentValue(const QString& field) const;
    int currentPageRow() const;
    // With no row chosen, the first row of the page becomes the current one.
    void ensureCurrentRow();

    // Handles events until the count of the set on screen is shown; false
    // when `timeoutMs` passed first.
    bool waitForCount(int timeoutMs = 60000);
    bool isCounting() const { return m_counter.busy(); }

public Q_SLOTS:
    // A new condition (a filter, a search, 显示全部): shows the first page
    // and counts again. Every read of a page (this, a re-read, a title click,
    // each page button) reads it at its place and counts the list again.
    bool RefreshGrid();
    // The same condition read again (after an add, an edit, a delete, an
    // import, a warehouse or period chosen): counts again and stays on the
    // page shown, or shows the new last page when the list has shrunk below it.
    bool RefreshPage();
    // What the list shows changed on another screen (a document posted,
    // saved again or deleted there): the list reads its page again
    // (RefreshPage) now when it is the screen shown, else as it comes back to
    // the front, before it is painted; never under a dialog, which it waits
    // to close. Nothing before the list's first read.
    void refreshWhenShown();
    // Clears the search, the find dialog's and the extra condition and what
    // setShowAll() names, and shows the first page; the order and the text
    // in the search box stay.
    void OnShowAll();
    void OnFirstPage();
    void OnPrevPage();
    void OnNextPage();
    void OnLastPage();
    // Enter in the search box: its text narrows the list from now on, and
    // stands selected in the box, so that the next typing replaces it.
    void ApplySearchText();
    void OnFind();
    // Writes the whole filtered list into a new workbook under the spec's export folder.
    // Returns the file written (empty on refusal or failure).
    QString OnExportExcel(bool openAfterwards = true);

Q_SIGNALS:
    // A double click, or Enter on the current row, of a data row (not the totals row).
    void rowActivated(int pageRow);
    // The count and totals of the set on screen are shown.
    void counted();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    class Fetching;
    bool readPageAgain(bool waitBox);
    // Reads page `page` at its place (ListPager::readPage) and shows it, its
    // count and totals read beside it on other threads where the page did
    // not need them, started before its statement;
    // with `conditions` the screen's conditions are handed to the pager
    // first; the wait box on request.
    bool readFrom(int page, bool waitBox, bool conditions);
    // The child frame the list is the screen of (none outside the main window).
    QMdiSubWindow* screenFrame() const;
    // The screen shown: visible and in front of its tab group.
    bool isShown() const;
    void queueStaleRead();
    void readIfStale();
    void comingToFront();
    void activateRow(const QModelIndex& index);
    void applySpec();
    void layColumns();
    void sortByColumn(int section);
    void showPage(bool ok);
    void showPageState();
    void startCount(const CountRequest& request);
    void countArrived(const ListCount& count);
    void applyFilters();
    // The find dialog's condition and `extra` as one filter.
    ListFilter combined(const ListFilter& extra) const;

    ListSpec m_spec;
    CAdoConn m_conn;
    ListPager m_pager;
    ListCounter m_counter;
    std::optional<CountRequest> m_countRequest;  // the count started last
    ListTableModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_gridHint = nullptr;
    QPushButton* m_findButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QLineEdit* m_search = nullptr;
    QHBoxLayout* m_topBar = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    CIconButton* m_pageButtons[4] = {};
    qint64 m_lastReadMs = 0;  // how long the last read of the list took
    QPointer<CDengdaiDlg> m_waitBox;  // the wait box, hidden between reads
    // A read that takes this long makes the next page turns show the wait box.
    static constexpr qint64 kSlowReadMs = 300;
    // A read that takes this long makes the next reads show the wait cursor.
    static constexpr qint64 kSeenReadMs = 50;
    std::function<bool(ListFilter*)> m_find;
    std::function<void()> m_showAllReset;
    std::function<bool()> m_showAllRefresh;
    std::function<void()> m_beforeRead;
    QString m_searchApplied;  // the search box's text in force since its Enter
    ListFilter m_findFilter, m_extraFilter;
    bool m_oneCondition = false;
    bool m_searchOrFind = false;
    int m_shownPage = 0;
    int m_sortSection = -1;
    bool m_read = false;        // a page has been shown
    bool m_stale = false;       // changed elsewhere since it was read
    bool m_staleQueued = false;
    bool m_waitingForDialog = false;
    QPointer<QMdiSubWindow> m_watchedFrame;
};
