/*
 * Shows a report as a print preview and sends the same template and rows to the printer or a PDF.
 * The constructor loads the template, then reads the rows once into m_data; afterwards only the
 * layout changes. Each output builds a fresh ReportRenderer from m_template, m_data and the title,
 * so whatever replaces m_template must also refresh the preview. Paper, margins and orientation
 * live both in the template and in m_printer: applyPageLayout() copies them to the printer,
 * takePageSetup() brings them back after the page setup dialog.
 */
#include "printing/ui/PrintView.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "controls/ui/LinkStatic.h"
#include "controls/ui/StartFolder.h"
#include "printing/PdfTextMap.h"
#include "printing/PrintStyles.h"
#include "printing/PrintTexts.h"
#include "printing/ReportRenderer.h"
#include "printing/ui/ChartPainter.h"
#include "printing/ui/PrintStyleDlg.h"
#include "printing/ui/ReportDesignDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The print table of the request, else the one the template names (the
// monthly curves hand over their key, which differs from their table).
QString tableToRead(CAdoConnPrint& conn, const PrintRequest& r, const report::ReportTemplate& t, bool hasTemplate)
{
    // isIdentifier() must come first: it keeps any text that is no plain table name from reaching
    // tableExists().
    if (printdata::isIdentifier(r.table) && printdata::tableExists(conn, r.table))
        return r.table;
    if (hasTemplate && !t.sourceTable.isEmpty())
        return t.sourceTable;
    // This last choice is not checked for existence. If load() fails on it, the constructor shows
    // the reason and the view still opens.
    return r.table.isEmpty() ? r.mulu : r.table;
}
}

PrintRequest PrintRequest::fromApp()
{
    // Filled by position. All four fields are strings, so a changed order would still compile and
    // mix up title, table, key and right.
    return {theApp.m_strPrintTitle, theApp.m_strPrintTable, theApp.m_strPrintMulu, theApp.m_strPrintRight};
}

CPrintView::CPrintView(PrintRequest request, QWidget* parent) : QWidget(parent), m_request(std::move(request))
{
    setWindowTitle(m_request.title);
    setAttribute(Qt::WA_DeleteOnClose);
    chartpainter::install();  // the preview, the printer and the PDF draw charts alike

    m_printer = new QPrinter(QPrinter::HighResolution);
    m_viewer = new QPrintPreviewWidget(m_printer, this);
    connect(m_viewer, &QPrintPreviewWidget::paintRequested, this, &CPrintView::paintPreview);

    struct Button {
        const char* text;
        void (CPrintView::*slot)();
    };
    const Button buttons[] = {
        {"打印界面设计", &CPrintView::OnDesignPrintForm}, {"报表设计", &CPrintView::OnDesignReport},
        {"预览报表", &CPrintView::OnPreviewReport},       {"打印", &CPrintView::OnPrintReport},
        {"导出PDF", &CPrintView::OnSavePdf},             {"保存报表", &CPrintView::OnSaveReport},
        {"报表样式", &CPrintView::OnReportStyle},         {"退出", &CPrintView::OnCloseFrame},
    };
    auto* row = new QHBoxLayout;
    // The caption doubles as the object name, so findChild() can reach a button by its text.
    for (const Button& b : buttons) {
        auto* btn = new QPushButton(QString::fromUtf8(b.text), this);
        btn->setObjectName(QString::fromUtf8(b.text));
        connect(btn, &QPushButton::clicked, this, b.slot);
        row->addWidget(btn);
    }
    row->addStretch();
    // The maker's page on custom report styles; the settings file may name another.
    m_link = new CLinkStatic(printtext::kLinkText, this);
    m_link->SetURL(theApp.m_settings
                       .value(QStringLiteral("web/printStyles"),
                              QStringLiteral("https://www.tavrin.com/help/bbs/Boards.asp?b=11"))
                       .toString());
    row->addWidget(m_link);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_viewer, 1);
    layout->addLayout(row);
    resize(1000, 760);

    prompt::Waiting wait(QStringLiteral("正在生成打印预览..."));
    printstyle::installDefaultTemplates();
    // Needs the default templates installed above, and must come before the rows are read, because
    // tableToRead() may take the table name from the template.
    LoadReport();
    // The rows are read once: the view keeps them whatever later prints write.
    QString error;
    const QString table = tableToRead(m_connPrint, m_request, m_template, m_hasTemplate);
    if (!printdata::load(m_connPrint, table, &m_data, &error))
        prompt::warning(printtext::kNoTable + error, printtext::kWarning);
    // A successful LoadReport() has already refreshed the preview, but without rows; this draws it
    // again with them.
    m_viewer->updatePreview();
}

CPrintView::~CPrintView()
{
    // As a child widget the viewer would otherwise be deleted by ~QWidget, which runs only after
    // this body has deleted the printer.
    delete m_viewer;  // before the printer it paints on
    m_viewer = nullptr;
    delete m_printer;
}

// Goes from style to file in steps: the style row names the template, the name gives the path, and
// a missing file is restored from the shipped one and looked for again. Returns false after a
// warning if there is still no file or it cannot be read.
bool CPrintView::LoadReport()
{
    const auto style = printstyle::find(m_connPrint, m_request.mulu, m_strYangshi);
    // A key without a style row shows its own shipped template.
    const QString biao = style ? style->biao : m_request.mulu;
    const QString path = printstyle::templatePath(biao);
    if (!QFileInfo::exists(path))
        printstyle::restoreShippedTemplate(biao);
    if (!QFileInfo::exists(path)) {
        prompt::warning(printtext::kTemplateMissing, printtext::kWarning);
        return false;  // keeps what it showed before
    }
    // Loaded into a local first, so a file that fails to load leaves m_template and the layout on
    // show untouched.
    report::ReportTemplate t;
    QString why;
    if (!report::load(path, &t, &why)) {
        prompt::warning(why, printtext::kWarning);
        return false;
    }
    m_template = t;
    m_hasTemplate = true;
    m_strBiao = biao;
    applyPageLayout();
    if (m_viewer)
        m_viewer->updatePreview();
    return true;
}

// Changes the layout in memory only. m_strYangshi and m_strBiao stay, so the view still names the
// style and template it was loaded from.
void CPrintView::setTemplate(const report::ReportTemplate& t)
{
    m_template = t;
    m_hasTemplate = true;
    applyPageLayout();
    m_viewer->updatePreview();
}

// Lays the report out on a temporary printer, which leaves m_printer alone. The PDF format makes
// the count independent of an installed printer, and the copied page layout makes it follow the
// current page setup.
int CPrintView::pageCount() const
{
    ReportRenderer r(m_template, m_data, m_request.title);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(m_printer->pageLayout());
    r.layout(&printer, QRectF(0, 0, printer.width(), printer.height()));
    return r.pageCount();
}

void CPrintView::applyPageLayout()
{
    // The page layout needs no rows, so an empty PrintData is enough.
    m_printer->setPageLayout(ReportRenderer(m_template, PrintData(), m_request.title).pageLayout());
}

// Runs at each refresh of the viewer and again for its print(), so paper and screen share this
// code. Until a template has loaded, nothing is painted.
void CPrintView::paintPreview(QPrinter* printer)
{
    if (!m_hasTemplate)
        return;
    QPainter p(printer);
    ReportRenderer r(m_template, m_data, m_request.title);
    r.paintAll(printer, p);
    m_pages = r.pageCount();
}

// Page setup changes this view's layout; a later "保存报表" keeps it.
void CPrintView::takePageSetup()
{
    const QPageLayout pl = m_printer->pageLayout();
    m_template.landscape = pl.orientation() == QPageLayout::Landscape;
    // Read in millimetres whatever unit the printer's layout uses, and stored in the order left,
    // top, right, bottom.
    const QMarginsF m = pl.margins(QPageLayout::Millimeter);
    m_template.margins[0] = m.left();
    m_template.margins[1] = m.top();
    m_template.margins[2] = m.right();
    m_template.margins[3] = m.bottom();
    switch (pl.pageSize().id()) {
    case QPageSize::A4: m_template.paper = QStringLiteral("A4"); break;
    case QPageSize::A5: m_template.paper = QStringLiteral("A5"); break;
    case QPageSize::B5: m_template.paper = QStringLiteral("B5"); break;
    default: break;
    }
}

void CPrintView::OnDesignPrintForm()
{
    QPageSetupDialog dlg(m_printer, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The dialog has put its settings into m_printer, so they are copied from there into the
    // template. Calling applyPageLayout() first would overwrite them with the old ones.
    takePageSetup();
    m_viewer->updatePreview();
}

void CPrintView::OnDesignReport()
{
    ReportDesignDlg dlg(m_template, m_data, m_request.title, this);
    // An accepted edit changes this view alone until OnSaveReport() stores it.
    if (dlg.exec() == QDialog::Accepted)
        setTemplate(dlg.result());
}

void CPrintView::OnPreviewReport() { m_viewer->updatePreview(); }

void CPrintView::OnPrintReport()
{
    // Asked before the dialog opens, so a computer without a printer gets a message instead.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        prompt::warning(printtext::kNoPrinter, printtext::kWarning);
        return;
    }
    QPrintDialog dlg(m_printer, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // print() emits paintRequested, so paintPreview() does the work. Its painter has ended by the
    // time print() returns, and the PDF must be finished before pdftext::repair() opens it.
    m_viewer->print();  // the same painting, on the chosen printer
    // "Print to file" writes a PDF through the same engine as "导出PDF".
    if (m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty())
        pdftext::repair(m_printer->outputFileName(), ReportRenderer(m_template, m_data, m_request.title).fonts());
}

bool CPrintView::savePdf(const QString& path)
{
    // Hands over the printer's layout as it stands, so the PDF is given the page setup the preview
    // uses.
    const QPageLayout layout = m_printer->pageLayout();
    return ReportRenderer(m_template, m_data, m_request.title).renderPdf(path, nullptr, &layout);
}

void CPrintView::OnSavePdf()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出PDF"),
                                                      QDir(startFolder()).filePath(m_request.title + QStringLiteral(".pdf")),
                                                      QStringLiteral("PDF文件(*.pdf)"));
    if (path.isEmpty())
        return;
    if (savePdf(path))
        prompt::info(printtext::kPdfSaved + path, printtext::kInfo);
    else
        prompt::warning(printtext::kPdfFailed + path, printtext::kWarning);
}

bool CPrintView::saveAsStyle(const QString& name)
{
    QString error;
    if (!printstyle::saveAs(m_connPrint, m_request.mulu, name, m_template, &error)) {
        prompt::warning(error, printtext::kWarning);
        return false;
    }
    prompt::info(printtext::savedAs(name), printtext::kInfo);
    return true;
}

void CPrintView::OnSaveReport()
{
    CPrintStyleDlg dlg(this);
    dlg.m_strMode = QStringLiteral("save");
    dlg.m_strMulu = m_request.mulu;
    dlg.m_strRight = m_request.ownerRight();  // a document's kind, a report's own function
    // Called without a style name, so the name offered is that of the key's default style, even
    // when another one is on show. Without a style row the field starts empty.
    if (const auto current = printstyle::find(m_connPrint, m_request.mulu))
        dlg.m_strSaveName = current->yangshi;
    if (dlg.exec() != QDialog::Accepted)
        return;
    saveAsStyle(dlg.m_strSaveName);
}

void CPrintView::OnReportStyle()
{
    CPrintStyleDlg dlg(this);
    dlg.m_strMode = QStringLiteral("style");
    dlg.m_strMulu = m_request.mulu;
    dlg.m_strRight = m_request.ownerRight();
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Must be set before LoadReport(), which looks the style up by this name. A successful load
    // replaces m_template, so layout changes not yet saved are dropped.
    m_strYangshi = dlg.m_strYangshi;
    LoadReport();
}

void CPrintView::OnCloseFrame()
{
    // In a child frame the frame itself is closed, so that no empty one stays behind. A view
    // standing alone closes itself and is deleted through WA_DeleteOnClose.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}
