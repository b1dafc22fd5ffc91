/*
 * Turns scans, picks, a counts file and double-clicks into the lines of one stocktaking document
 * held in the session. The ways that add products first copy the form into the session, so the
 * warehouse just typed is known, and then pass readyForLines, which refuses until that warehouse
 * will do. After that a helper of the counting namespace, or the session itself, changes the
 * lines, and the grid and buttons are redrawn from the session. Importing and filtering work on
 * the whole document, while a double-click or the clear button works on chosen rows.
 */
#include "documents/ui/DanpandianView.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/ui/BlueLabel.h"
#include "controls/ui/DaoruDlg.h"
#include "controls/ui/DengdaiDlg.h"
#include "controls/ui/IconButton.h"
#include "documents/Messages.h"
#include "documents/kinds/Stocktaking.h"
#include "documents/kinds/StocktakingEntry.h"
#include "documents/kinds/StocktakingImport.h"
#include "documents/ui/DocumentGrid.h"
#include "documents/ui/EditorParts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>

namespace counting = doc::counting;

CDanpandianView::CDanpandianView(QWidget* parent) : CDocumentEditor(doc::stocktaking(), doc::stocktakingBehaviour(), parent)
{
    setObjectName(QStringLiteral("CDanpandianView"));
    setLabels(QString(), QStringLiteral("盘点仓库:"), doc::msg::kCountHint);
    paintBlue(m_hint);  // blue as the title, unlike the other kinds' hints: it explains the red lines
    // Small pictures beside the row buttons: the count import, then the filter of differences.
    m_btnImport = docedit::iconButton(this, navart::Glyph::ImportCounts, doc::msg::kCountImportTip, "importCounts");
    m_btnFilter = docedit::iconButton(this, navart::Glyph::Differences, doc::msg::kCountFilterTip, "differences");
    placeBesideRowButtons(m_btnImport);
    placeBesideRowButtons(m_btnFilter);
    connect(m_btnImport, &QPushButton::clicked, this, &CDanpandianView::OnImportCounts);
    connect(m_btnFilter, &QPushButton::clicked, this, &CDanpandianView::OnFilterDifferences);
}

void CDanpandianView::UpdateButtonsForMode()
{
    CDocumentEditor::UpdateButtonsForMode();
    const doc::DocumentSession& s = *m_session;
    // Narrower than the base's editable modes: a draft can still be edited line by line, but
    // neither imported into nor filtered.
    const bool fresh = s.m_strMode == doc::kModeNew;
    m_btnImport->setEnabled(fresh);
    m_btnFilter->setEnabled(fresh);
    // The counted warehouse cannot change under its lines.
    m_warehouse->setEnabled(!s.isReadOnly() && s.document().productLines() == 0);
}

// A refusal is shown here and 查询 and the keyboard go to the warehouse, so a caller that gets false
// just returns.
bool CDanpandianView::readyForLines()
{
    const doc::Refusal r = counting::warehouseForLines(*m_session);
    if (!r.refused())
        return true;
    prompt::warning(r.text, r.caption);
    setActiveField(Active::Warehouse);
    m_warehouse->setFocus();
    return false;
}

void CDanpandianView::SearchProduct(int list)
{
    // The warehouse check and the code entry see only the session, so a warehouse typed a moment
    // ago must be copied there first.
    readForm();
    const QString text = m_search->text();
    if (!counting::isCodeEntry(text)) {
        CDocumentEditor::SearchProduct(list);
        return;
    }
    if (!readyForLines())
        return;
    const doc::Refusal r = counting::addByCode(*m_session, text);
    if (r.refused())
        prompt::warning(r.text, r.caption);
    // Runs after a refusal as well, so the grid shows what the session holds either way.
    refreshGrid();
    UpdateButtonsForMode();
}

void CDanpandianView::OnClearRow()
{
    QTableWidget* g = grid();
    const int current = g->currentRow();
    const QList<doc::Line>& lines = m_session->document().lines;
    // A row without a product starts no removal.
    if (current < 0 || current >= lines.size() || !lines[current].isProduct())
        return;
    // The current row goes even when it is not part of the selection. The selection lists cells,
    // so a set is needed: three cells selected in row 2 still remove that row once.
    QSet<int> rows{current};
    for (const QModelIndex& i : g->selectionModel()->selectedIndexes())
        rows.insert(i.row());
    QList<int> order(rows.begin(), rows.end());
    // Highest row first, as a removal moves the rows below it up. With rows 2 and 5 chosen, taking
    // 5 first leaves 2 in place, whereas taking 2 first would turn the old 5 into 4.
    std::sort(order.begin(), order.end(), std::greater<int>());
    for (int r : order)
        m_session->clearRow(r);
    refreshGrid();
    UpdateButtonsForMode();
}

void CDanpandianView::OnDblClickGrid(int row, int column, int list)
{
    if (m_session->isReadOnly()) {
        prompt::warning(doc::msg::kPostedReadOnly);
        return;
    }
    const CDocumentGrid* g = m_grids[list];
    const QList<doc::Line>& lines = m_session->document().lines;
    // The grid may be clicked below the last line; such a row counts as empty and can receive a
    // new product, but raises no notice about computed figures.
    const bool counted = row >= 0 && row < lines.size() && lines[row].isProduct();
    if (!g->isProductColumn(column)) {
        // The book figures, amounts and gains follow from the count and the price.
        if (counted && !g->fieldAt(column).isEmpty() && !g->isEditableAt(column))
            prompt::warning(doc::msg::kCountComputed);
        return;
    }
    readForm();
    if (!readyForLines())
        return;
    // A red line's code names the products to choose from.
    const QString code = counted && lines[row].flagged ? lines[row].product.value(QStringLiteral("bianma")).toString() : QString();
    const QStringList ids = pick(docedit::kProductPicker, code, QStringLiteral("dlg"), QString::number(m_session->head().ckid));
    // One row takes one product, so only the first pick is used; a cancelled pick leaves the row
    // as it was.
    if (!ids.isEmpty())
        m_session->setProduct(row, ids.first().toLongLong());
    refreshGrid();
    UpdateButtonsForMode();
}

void CDanpandianView::OnFilterDifferences()
{
    if (!prompt::yes(doc::msg::kCountDifferencesOnly))
        return;
    counting::keepDifferences(*m_session);
    refreshGrid();
    UpdateButtonsForMode();
}

void CDanpandianView::OnImportCounts()
{
    // An import writes the document's lines: operating the kind.
    readForm();
    // The right is tested first, so an account without it is not asked for a warehouse it could
    // not count anyway.
    if (!rights::check(m_session->kind().rightName(), rights::Operate) || !readyForLines())
        return;
    CDaoruDlg dlg(QStringLiteral("pandian"), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The whole file is read and checked before a line changes.
    QStringList entries;
    QString unreadable;
    counting::Imported done;
    {
        // The wait notice lives only inside this block and is gone before one of the messages
        // below opens.
        CDengdaiDlg wait(this, QStringLiteral("正在导入数据,请稍候..."));
        if (!dlg.isTxt())
            theApp.m_bstrExcelPath = dlg.m_strPath;
        // Lines are touched only when reading succeeded; otherwise done keeps its initial state
        // and the text in unreadable ends the import below.
        if (counting::readEntries(dlg.m_strPath, dlg.isTxt(), &entries, &unreadable))
            done = counting::importEntries(*m_session, entries);
    }
    if (!unreadable.isEmpty()) {
        prompt::warning(unreadable, prompt::kAppTitle);
        return;
    }
    if (done.refusal.refused()) {
        prompt::warning(done.refusal.text, done.refusal.caption);
        return;
    }
    refreshGrid();
    UpdateButtonsForMode();
    // Unknown codes do not stop an import: they are listed first, and the completion message
    // follows.
    if (!done.unknown.isEmpty())
        prompt::info(counting::skippedNotice(done.unknown));
    prompt::info(doc::msg::kImportDone, prompt::kDoneInfo);
}
