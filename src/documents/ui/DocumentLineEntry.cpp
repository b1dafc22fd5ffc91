#include "documents/ui/DocumentEditor.h"
#include "app/Prompt.h"
#include "documents/Messages.h"
#include "documents/ProductSearch.h"
#include "documents/ui/DocumentGrid.h"
#include "documents/ui/EditorParts.h"

#include <QLineEdit>
#include <QTableWidget>

// Line entry of the document editor: grid edits, the product search and the pick lists.

using namespace docedit;

void CDocumentEditor::onCellChanged(int list, int row, int column)
{
    const CDocumentGrid* g = m_grids[list];
    const QList<doc::Line>& lines = m_session->document().list(list);
    if (g->isFilling() || row >= lines.size() || !lines[row].isFilled() || !g->isEditableAt(column))
        return;
    m_list = list;
    const QTableWidgetItem* item = g->lines()->item(row, column);
    // A refused value shows the message; the refresh puts the line back as it was.
    m_session->editCell(list, row, g->fieldAt(column), item ? item->text() : QString());
    QMetaObject::invokeMethod(this, [this] { refreshGrid(); UpdateButtonsForMode(); }, Qt::QueuedConnection);
}

void CDocumentEditor::OnDblClickGrid(int row, int column, int list)
{
    if (m_session->isReadOnly()) {
        prompt::warning(doc::msg::kPostedReadOnly);
        return;
    }
    if (list >= m_grids.size())
        return;
    // The retail price is the product's.
    const QList<doc::Line>& lines = m_session->document().list(list);
    if (m_grids[list]->fieldAt(column) == QLatin1String("linshou") && row < lines.size() && lines[row].isFilled()) {
        prompt::warning(doc::msg::kRetailPriceFixed);
        return;
    }
    // The product columns choose the row's product; the other columns are edited in place.
    if (!m_grids[list]->isProductColumn(column))
        return;
    m_list = list;
    readForm();
    const QStringList ids = pick(m_productPicker, QString(), QStringLiteral("dlg"), QStringLiteral("0"));
    if (ids.isEmpty())
        return;
    m_session->setProduct(row, ids.first().toLongLong(), list);
    refreshGrid();
    UpdateButtonsForMode();
}

QStringList CDocumentEditor::pick(const PickerSpec& spec, const QString& search, const QString& mode, const QString& ckid)
{
    return docedit::pick(this, spec, search, mode, ckid);
}

qint64 CDocumentEditor::pickerWarehouse(int list)
{
    // The second list's goods leave the second warehouse.
    const doc::Header& h = m_session->head();
    return m_session->warehouseId(list == 1 && m_session->behaviour().hasWarehouse2() ? h.warehouse2 : h.warehouse);
}

QList<qint64> CDocumentEditor::pickProducts(const QString& search, int list, const PickerSpec* spec)
{
    // Several products at once for a new document, one otherwise; the list
    // shows the stock of the warehouse on the form.
    const qint64 ckid = pickerWarehouse(list);
    const QString mode = m_session->m_strMode == doc::kModeNew ? QString() : QStringLiteral("dlg");
    QList<qint64> spids;
    for (const QString& id : pick(spec ? *spec : m_productPicker, wildcards(search), mode, QString::number(ckid)))
        spids << id.toLongLong();
    return spids;
}

void CDocumentEditor::placeProducts(const QList<qint64>& spids, int list)
{
    // A new document fills its first free row; a loaded one (an order shown
    // to be saved again) gets its new lines after its last one.
    const QList<doc::Line>& lines = m_session->document().list(list);
    const bool append = m_session->m_strMode != doc::kModeNew;
    for (qint64 spid : spids) {
        int row = 0;
        if (append) {
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].isFilled())
                    row = i + 1;
        } else {
            while (row < lines.size() && lines[row].isFilled())
                ++row;
        }
        m_session->setProduct(row, spid, list);
    }
    refreshGrid();
    UpdateButtonsForMode();
}

void CDocumentEditor::PickProduct(int list)
{
    readForm();
    if (!readyForLines())
        return;
    // The entry shows the wildcards that were searched for.
    QLineEdit* entry = searchEdit(list);
    entry->setText(wildcards(entry->text()));
    placeProducts(pickProducts(entry->text(), list), list);
    entry->setFocus();
}

void CDocumentEditor::pickInto(QLineEdit* field, const PickerSpec& spec, const QString& search,
                               const std::function<QString(qint64)>& nameOf, qint64* id)
{
    // A name is taken only when its row is found; the focus returns to the field.
    const QStringList ids = pick(spec, search, spec.mode, QStringLiteral("0"));
    const QString name = ids.isEmpty() ? QString() : nameOf(ids.first().toLongLong());
    if (!name.isEmpty()) {
        *id = ids.first().toLongLong();
        field->setText(name);
    }
    field->setFocus();
}

void CDocumentEditor::OnQuery()
{
    readForm();
    doc::Header& h = m_session->head();
    doc::DocumentSession& s = *m_session;
    switch (m_active) {
    case Active::Partner:
        m_partner->setText(wildcards(m_partner->text()));
        pickInto(m_partner, m_partnerPicker, m_partner->text(), [&s](qint64 id) { return s.partnerName(id); }, &h.dwid);
        break;
    case Active::Handler:
        pickInto(m_handler, kHandlerPicker, QString(), [&s](qint64 id) { return s.employeeName(id); }, &h.handlerYgid);
        break;
    case Active::Warehouse:
        pickInto(m_warehouse, kWarehousePicker, QString(), [&s](qint64 id) { return s.warehouseName(id); }, &h.ckid);
        break;
    case Active::Warehouse2:
        pickInto(m_warehouse2, kWarehousePicker, QString(), [&s](qint64 id) { return s.warehouseName(id); }, &h.ckid2);
        break;
    case Active::Store:
        pickInto(m_store, kStorePicker, QString(), [&s](qint64 id) { return s.storeName(id); }, &h.did);
        break;
    case Active::Search: PickProduct(0); return;
    case Active::Search2: PickProduct(1); return;
    }
    UpdateButtonsForMode();
}

void CDocumentEditor::SearchProduct(int list)
{
    readForm();
    if (!readyForLines())
        return;
    QLineEdit* entry = searchEdit(list);
    entry->setText(wildcards(entry->text()));
    const QString text = entry->text();
    // The % that stands for a space keeps its meaning; any other character
    // matches as typed. An empty entry matches every product.
    QList<qint64> found = doc::entryMatches(m_session->conn(), QString(text).replace(QLatin1Char('%'), QLatin1Char(' ')));
    if (found.size() > 1) {
        found = pickProducts(text, list, &m_searchPicker);
        entry->setFocus();
    } else if (m_session->behaviour().searchCountsAsEntry()) {
        m_session->m_bModified = true;
    }
    placeProducts(found, list);
}

void CDocumentEditor::OnAddRow()
{
    m_session->ensureRows(int(m_session->document().list(m_list).size()) + 1, m_list);
    refreshGrid();
}

void CDocumentEditor::OnClearRow()
{
    m_session->clearRow(m_grids[m_list]->lines()->currentRow(), m_list);
    refreshGrid();
    UpdateButtonsForMode();
}

void CDocumentEditor::OnSumRows()
{
    m_session->UpdateTotalsRow();
    refreshGrid();
}
