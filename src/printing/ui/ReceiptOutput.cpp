#include "printing/ui/ReceiptOutput.h"
#include "app/Prompt.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace receiptoutput {
namespace {
QString g_pdf;
}

void redirectToPdf(const QString& path) { g_pdf = path; }

bool print(const receipt::Layout& l, const receipt::Values& v, const receipt::Columns& c)
{
    QString error;
    if (!g_pdf.isEmpty()) {
        if (receipt::printPdf(g_pdf, l, v, c, &error))
            return true;
        prompt::info(error);
        return false;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        prompt::info(kNoPrinter);
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("ZiRari printing"));
    printer.setFullPage(true);
    if (receipt::paint(&printer, l, v, c, &error))
        return true;
    prompt::info(error);
    return false;
}
}
