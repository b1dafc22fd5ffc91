#pragma once
// Stocktaking screen ("盘点单"): the document editor over one counted
// warehouse, whose lines show the book quantity, the count, the price and
// the gains. Products come from the pick list, the search, entries of a
// code, a comma and a count, or a file of such entries; lines are entered
// only once the warehouse is known, and the warehouse stays while lines
// exist. A red line bears a code that several products share: a
// double-click on its product opens the pick list on that code.
#include "documents/ui/DocumentEditor.h"

class CDanpandianView : public CDocumentEditor {
    Q_OBJECT
public:
    explicit CDanpandianView(QWidget* parent = nullptr);

    void UpdateButtonsForMode() override;
    // Enter in the product entry: "code,count" adds that product counted, any other text searches.
    void SearchProduct(int list = 0) override;
    // The selected rows go; the only line is emptied instead.
    void OnClearRow() override;
    void OnDblClickGrid(int row, int column, int list = 0) override;
    // Counts from a text file or a workbook replace the lines (a new document only).
    void OnImportCounts();
    // Only the lines whose count differs from the book stay.
    void OnFilterDifferences();

    QPushButton* importButton() const { return m_btnImport; }
    QPushButton* filterButton() const { return m_btnFilter; }

protected:
    bool readyForLines() override;

private:
    QPushButton* m_btnImport;
    QPushButton* m_btnFilter;
};
