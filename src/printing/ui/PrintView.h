#pragma once
// The print view: shows the rows a screen handed over under the chosen style
// of the report key, prints them through the system's printers, saves them as
// PDF, edits the layout and keeps several styles per key.
//
// Each view copies the print parameters and the rows when it opens, so a
// later hand-off (which refills the same print table) never changes it.
//
// CMirlApp::OpenPrintView opens one in a child frame of the main window
// (printing/ui/PrintScreens.cpp).
#include "data/AdoConn.h"
#include "printing/PrintData.h"
#include "printing/ReportTemplate.h"

#include <QWidget>

class CLinkStatic;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

struct PrintRequest {
    QString title;
    QString table;  // print table handed over
    QString mulu;   // report key
    QString right;  // the function owning the print; empty: the title
    QString ownerRight() const { return right.isEmpty() ? title : right; }
    static PrintRequest fromApp();
};

class CPrintView : public QWidget {
    Q_OBJECT
public:
    explicit CPrintView(PrintRequest request, QWidget* parent = nullptr);
    ~CPrintView() override;

    const PrintRequest& request() const { return m_request; }
    const PrintData& data() const { return m_data; }
    const report::ReportTemplate& currentTemplate() const { return m_template; }
    void setTemplate(const report::ReportTemplate& t);  // an edited layout, not saved yet
    QString styleName() const { return m_strYangshi; }  // chosen style; empty: the default
    QString loadedTemplateName() const { return m_strBiao; }
    int pageCount() const;

    // Finds the template of the key's chosen (or default) style and shows it.
    bool LoadReport();
    // Saves the current layout as the style `name` of the key (file first, then the rows).
    bool saveAsStyle(const QString& name);
    bool savePdf(const QString& path);

    void OnDesignPrintForm();  // page setup
    void OnDesignReport();     // template editor
    void OnPreviewReport();
    void OnPrintReport();
    void OnSaveReport();
    void OnReportStyle();
    void OnSavePdf();
    void OnCloseFrame();

private:
    void paintPreview(QPrinter* printer);
    void applyPageLayout();
    void takePageSetup();

    PrintRequest m_request;
    PrintData m_data;
    report::ReportTemplate m_template;
    bool m_hasTemplate = false;
    QString m_strYangshi;
    QString m_strBiao;
    CAdoConnPrint m_connPrint;

    QPrinter* m_printer = nullptr;
    QPrintPreviewWidget* m_viewer = nullptr;
    CLinkStatic* m_link = nullptr;
    int m_pages = 0;
};
