/*
 * Runs a record list with add, edit and delete for screens that supply a Setup and the record
 * operations. Buttons, double click and the Delete key end in the On... slots or in
 * EditSelectedRecord, which find the record through currentKey and call the virtual functions.
 * After a successful edit or delete the current page is read again.
 */
#include "masterdata/ui/RecordListView.h"

#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/ui/ListFrame.h"

#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

// The frame is built from m_setup.spec, so m_setup must stay declared before m_frame; members are
// initialised in the order of their declaration.
CRecordListView::CRecordListView(Setup setup, QWidget* parent)
    : QWidget(parent), m_setup(std::move(setup)), m_frame(new CListFrame(m_setup.spec, this))
{
    setWindowTitle(m_setup.spec.title);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_frame);
    m_frame->addButton(m_setup.addCaption, [this] { OnAddRecord(); });
    m_frame->addButton(m_setup.editCaption, [this] { OnEditRecord(); });
    m_frame->addButton(m_setup.deleteCaption, [this] { OnDeleteRecord(); });
    if (m_setup.showAll)
        m_frame->addShowAllButton();
    if (!m_setup.findKind.isEmpty())
        m_frame->setFindKind(m_setup.findKind, m_setup.findColumns);
    m_frame->grid()->setToolTip(m_setup.gridTip);
    m_frame->setGridHint(m_setup.gridHint);
    connect(m_frame, &CListFrame::rowActivated, this, [this] { EditSelectedRecord(); });
    auto* del = new QShortcut(QKeySequence::Delete, this, this, &CRecordListView::OnDeleteRecord);
    // Limits the Delete key to moments when the focus is in this view or one of its children, so
    // other screens in the same window keep theirs.
    del->setContext(Qt::WidgetWithChildrenShortcut);
    m_frame->RefreshGrid();
}

qint64 CRecordListView::currentKey() const
{
    QTableView* grid = m_frame->grid();
    // Although const, this moves the grid's current cell to the first row when nothing is current.
    // A current cell outside the page rows is left alone, so a totals row is not swapped for a
    // record.
    if (m_frame->currentPageRow() < 0 && grid->model()->rowCount() > 0 && !grid->currentIndex().isValid())
        grid->setCurrentIndex(grid->model()->index(0, 1));
    return m_frame->currentValue(m_setup.keyField).toLongLong();
}

void CRecordListView::OnAddRecord()
{
    if (rights::check(m_setup.function, m_setup.level))
        openAdd();
}

void CRecordListView::OnEditRecord()
{
    if (rights::check(m_setup.function, m_setup.level))
        EditSelectedRecord();
}

void CRecordListView::EditSelectedRecord()
{
    const qint64 key = currentKey();
    if (key > 0 && openEdit(key))
        m_frame->RefreshPage();
}

void CRecordListView::OnDeleteRecord()
{
    if (!rights::check(m_setup.function, m_setup.level))
        return;
    const qint64 key = currentKey();
    // The key is tested first, so no question appears when there is no record to delete.
    if (key <= 0 || !prompt::yes(deleteQuestion()))
        return;
    if (removeRecord(key))
        m_frame->RefreshPage();
}
