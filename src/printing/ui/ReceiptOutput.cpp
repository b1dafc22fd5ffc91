/*
 * Sends a receipt to the default printer, or into a PDF file once redirectToPdf has set a path.
 * print and printTopUp wrap their receipt in two callbacks, one writing a PDF and one painting on
 * a device, and output runs one of the two. The path in g_pdf applies to both kinds of receipt and
 * stays until it is set to an empty string.
 */
#include "printing/ui/ReceiptOutput.h"
#include "app/Prompt.h"

#include <QPrinter>
#include <functional>
#include <QPrinterInfo>

namespace receiptoutput {
namespace {
QString g_pdf;
}

void redirectToPdf(const QString& path) { g_pdf = path; }

namespace {
// Into the test's PDF, else on the default printer (without one: kNoPrinter).
bool output(const std::function<bool(const QString& pdf, QString* error)>& toPdf,
            const std::function<bool(QPagedPaintDevice* device, QString* error)>& onDevice)
{
    QString error;
    if (!g_pdf.isEmpty()) {
        // No printer is looked up on this path, so it works on a machine without one.
        if (toPdf(g_pdf, &error))
            return true;
        prompt::error(error);
        return false;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        prompt::warning(kNoPrinter);
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    // The queue's own paper (a till roll): QPrinter starts on A4 whatever
    // the queue's driver declares.
    if (info.defaultPageSize().isValid())
        printer.setPageSize(info.defaultPageSize());
    printer.setDocName(QStringLiteral("ZiRari printing"));
    // Puts the painter's origin at the paper's corner instead of at the driver's margin.
    printer.setFullPage(true);
    if (onDevice(&printer, &error))
        return true;
    prompt::error(error);
    return false;
}
}  // namespace

bool print(const receipt::Layout& l, const receipt::Values& v, const receipt::Columns& c)
{
    // Capturing by reference is enough, because output runs the callback before it returns.
    return output([&](const QString& pdf, QString* error) { return receipt::printPdf(pdf, l, v, c, error); },
                  [&](QPagedPaintDevice* d, QString* error) { return receipt::paint(d, l, v, c, error); });
}

bool printTopUp(const topupreceipt::Values& v)
{
    return output([&](const QString& pdf, QString* error) { return topupreceipt::printPdf(pdf, v, error); },
                  [&](QPagedPaintDevice* d, QString* error) { return topupreceipt::paint(d, v, error); });
}
}
