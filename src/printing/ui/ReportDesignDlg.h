#pragma once
// "报表设计": edits a report template field by field (which columns print and
// in what order, captions, widths, alignment, formats, sums, header and
// footer fields, title, paper) with a live preview over the view's rows.
#include "printing/PrintData.h"
#include "printing/ReportTemplate.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPrintPreviewWidget;
class QPrinter;
class QTableWidget;
class QTimer;

class ReportDesignDlg : public QDialog {
    Q_OBJECT
public:
    ReportDesignDlg(report::ReportTemplate tmpl, PrintData data, QString title, QWidget* parent = nullptr);
    ~ReportDesignDlg() override;

    report::ReportTemplate result() const { return m_tmpl; }

    // Editing steps, also used by tests.
    void addColumn(const QString& field);
    void removeColumn(int row);
    void moveColumn(int row, int delta);
    int previewPageCount() const;

private:
    enum class Part { Columns, Header, Footer };
    QWidget* buildColumnsTab();
    QWidget* buildFieldsTab(Part part);
    void fillColumns();
    void fillFields(Part part);
    QList<report::Field>& fields(Part part);
    QTableWidget* table(Part part) const;
    QComboBox* fieldCombo(const QString& current);
    void changed();  // schedules a preview refresh
    void paintPreview(QPrinter* printer);

    report::ReportTemplate m_tmpl;
    PrintData m_data;
    QString m_title;
    QStringList m_fieldNames;

    QLineEdit* m_editTitle = nullptr;
    QComboBox* m_comboPaper = nullptr;
    QComboBox* m_comboOrientation = nullptr;
    QDoubleSpinBox* m_spinFont = nullptr;
    QTableWidget* m_tableColumns = nullptr;
    QTableWidget* m_tableHeader = nullptr;
    QTableWidget* m_tableFooter = nullptr;
    QPrinter* m_printer = nullptr;
    QPrintPreviewWidget* m_preview = nullptr;
    QTimer* m_refresh = nullptr;
    int m_pages = 0;
};
