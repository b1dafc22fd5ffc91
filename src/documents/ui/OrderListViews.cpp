/*
 * A searchable list of orders of one kind, where the buttons and a double click lead to the
 * order's own screen or delete it. Two names steer it: m_kind is the document kind, used for
 * opening, deleting and the right to start a new order, while m_title names the list itself and is
 * what the rights to edit and delete are tested under. The handlers take the order from the
 * frame's current row through selected(). Changes made elsewhere arrive through followChanges().
 */
#include "documents/ui/OrderListViews.h"
#include "controls/ui/HelpPage.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/ui/ListFrame.h"
#include "documents/DocKind.h"
#include "documents/OrderList.h"
#include "documents/ui/FollowChanges.h"
#include "documents/ui/OpenDocument.h"

#include <QDesktopServices>
#include <QUrl>
#include <QVBoxLayout>

COrderListView::COrderListView(const QString& orderKind, QWidget* parent)
    : QWidget(parent), m_kind(orderKind), m_title(orderlist::title(orderKind))
{
    setWindowTitle(m_title);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_frame = new CListFrame(orderlist::spec(orderKind), this);
    lay->addWidget(m_frame);
    m_frame->addButton(QStringLiteral("添加订单"), [this] { OnNewDocument(); });
    m_frame->addButton(QStringLiteral("修改订单"), [this] { OnEditDocument(); });
    m_frame->addShowAllButton();
    m_frame->addButton(QStringLiteral("删除订单Del"), [this] { OnDeleteDocument(); });
    m_frame->addExportButton();
    m_frame->addButton(QStringLiteral("帮助"), [this] { OnHelpPage(); });
    m_frame->setGridHint(QStringLiteral("双击选中..."));
    m_frame->setFindKind(m_title, orderlist::findColumns());
    // The activated row's index is ignored: OnEditDocument() asks the frame for its current row,
    // as the button does.
    connect(m_frame, &CListFrame::rowActivated, this, [this](int) { OnEditDocument(); });
    // An order saved on its screen, or completed by the posting that took it over.
    followChanges(m_frame, {doc::Listed::Orders});
    // The first load comes last, once buttons, search columns and connections are in place.
    m_frame->RefreshGrid();
}

bool COrderListView::RefreshGrid() { return m_frame->RefreshGrid(); }

bool COrderListView::selected(QString* number) const
{
    // The id decides whether the row is an order at all; *number is written only when it is.
    const QVariant ddid = m_frame->currentValue(QStringLiteral("ddid"));
    if (!ddid.isValid() || ddid.toString().isEmpty())
        return false;
    *number = m_frame->currentValue(QStringLiteral("bianhao")).toString();
    return true;
}

void COrderListView::OnNewDocument()
{
    if (!rights::check(m_kind, rights::View))
        return;
    docopen::openDocument(m_kind, doc::kModeNew, QString());
}

void COrderListView::OnEditDocument()
{
    QString number;
    // The right is tested before the row, so a user without it is stopped there even on an empty
    // list.
    if (!rights::check(m_title, rights::Operate) || !selected(&number))
        return;
    docopen::openDocument(m_kind, doc::kModeView, number);
}

void COrderListView::OnDeleteDocument()
{
    QString number;
    // The tests run left to right and stop at the first that fails, so the question appears only
    // when the user may delete and an order is selected.
    if (!rights::check(m_title, rights::Operate) || !selected(&number) || !prompt::yes(orderlist::kConfirmDelete))
        return;
    QString error;
    // A completed order is kept and the user told why; a failure shows the text from
    // deleteOrder(). Both leave the list as it is.
    switch (orderlist::deleteOrder(m_frame->conn(), m_kind, number, &error)) {
    case orderlist::Deleted::Completed: prompt::warning(orderlist::kCompletedNotDeleted); return;
    case orderlist::Deleted::Failed: prompt::error(error); return;
    case orderlist::Deleted::Yes:
    // An order already gone is treated like one just deleted: the refresh below takes its row
    // away.
    case orderlist::Deleted::Gone: break;
    }
    m_frame->RefreshPage();
}

void COrderListView::OnHelpPage()
{
    openConfiguredPage(QStringLiteral("web/help_dingdan"), QStringLiteral("http://www.tavrin.com/help/dingdan.html"));
}

CDingdanJinView::CDingdanJinView(QWidget* parent) : COrderListView(QStringLiteral("进货订单"), parent)
{
    setObjectName(QStringLiteral("CDingdanJinView"));
}

CDingdanXsView::CDingdanXsView(QWidget* parent) : COrderListView(QStringLiteral("销售订单"), parent)
{
    setObjectName(QStringLiteral("CDingdanXsView"));
}
