// A document taking over an order: the order's open lines, partner and
// warehouse onto the form, the number kept for its completion.
#include "app/Prompt.h"
#include "documents/DocumentSession.h"
#include "documents/LineEntry.h"

namespace doc {

bool DocumentSession::LoadOrderLines(const QString& number)
{
    if (m_kind.orderKind.isEmpty())
        return false;
    const DocKind* order = kindByName(m_kind.orderKind);
    const CRecordset rs = m_conn.GetRecordSet(
        Sql("SELECT a.spid, a.shu, a.jia, a.jine, a.beizhu, h.dwid, h.ckid FROM dian.djdingdan a "
            "JOIN dian.dingdan h ON h.bianhao=a.bianhao AND h.lei=a.lei AND h.userid=a.userid "
            "WHERE a.bianhao=:b AND a.lei=:lei AND a.wancheng=:open AND a.userid=:userid ORDER BY a.djddid")
            .bind("b", number).bind("lei", m_kind.orderKind).bind("open", QStringLiteral("否")));
    if (!rs.IsOpen()) {
        prompt::error(m_conn.lastError());
        return false;
    }
    // Built aside: a failure leaves the form as it was.
    const Document keep = m_doc;
    const QString keepOrder = m_strOrderNumber;
    m_strOrderNumber = number;  // the kind's price lookup may read the order
    m_doc.lines.clear();
    int row = 0;
    for (CRecordset line = rs; !line.IsEOF(); line.MoveNext()) {
        if (!setProduct(row, line.toInt("spid")))
            continue;  // a product deleted since the order was saved
        Line& l = m_doc.lines[row++];
        // The order's figures as stored, as a loaded document shows them.
        storedFigures(l, line);
        if (showsDiscount(0))
            l.zhekou = QString::number(discountOf(line.toDouble("jia"), l.product.value(QStringLiteral("linshou")).toDouble()));
    }
    if (row == 0) {
        m_doc = keep;
        m_strOrderNumber = keepOrder;
        prompt::warning(order ? order->notFoundText : QStringLiteral("该订单不存在!"));
        return false;
    }
    // The order's lines replace the form's rows: no empty row stays below them.
    Header& h = m_doc.head;
    h.dwid = rs.toInt("dwid");
    h.partner = partnerName(h.dwid);
    h.ckid = rs.toInt("ckid");
    h.warehouse = warehouseName(h.ckid);
    // What is due is what the lines taken over hold (an order with completed
    // lines holds more in its header); the paid amount follows it on a new document.
    UpdateTotalsRow();
    m_bModified = true;
    return true;
}
}
