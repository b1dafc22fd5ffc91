/*
 * Shows the lines of one stocktaking, fixed when the view is built. The opener leaves its number
 * and label in two members of theApp; the public constructor takes them and passes them to the
 * private one, which builds the list and the caption. The button and a double-click both open the
 * document by that same number.
 */
#include "reports/ui/PandianMxView.h"

#include "app/MirlApp.h"
#include "controls/ui/BlueLabel.h"
#include "controls/ui/ListFrame.h"
#include "documents/ui/FollowChanges.h"
#include "documents/ui/OpenDocument.h"
#include "masterdata/ProductList.h"
#include "masterdata/ui/ScreenButtons.h"
#include "reports/Stocktakings.h"

#include <QLabel>

namespace {
// Takes the open request: the number, then the label; both are emptied.
QString takeOpen(QString* member)
{
    // Copied before clearing, so that a later opening without a new request does not show the
    // previous stocktaking.
    const QString v = *member;
    member->clear();
    return v;
}
}

// Delegates because the base class's spec and m_number both need the number, and a second takeOpen
// would return an empty string.
CPandianMxView::CPandianMxView(QWidget* parent)
    : CPandianMxView(takeOpen(&theApp.m_strOpenBianhao), takeOpen(&theApp.m_strOpenFrom), parent)
{
}

CPandianMxView::CPandianMxView(const QString& number, const QString& label, QWidget* parent)
    : CReportView(stocktakings::linesSpec(theApp.m_nPageShangpin, number), parent), m_number(number)
{
    setSwitchedColumns(stocktakings::linesSwitchedColumns());
    addCategoryTree(QStringLiteral("b.leiid"));
    CListFrame* f = frame();
    f->grid()->setToolTip(QStringLiteral("单击列表标题排序"));
    m_label = blueLabel(label, this);
    f->topBar()->insertWidget(0, m_label);
    f->setFindKind(stocktakings::kLinesFindKind,
                   productlist::findColumns("b", "c", f->spec().query.from));
    f->addButton(QStringLiteral("查看单据"), [this] { OnViewDocument(); });
    f->addShowAllButton();
    f->addExportButton();
    f->addButton(QStringLiteral("帮助"), [] { openHelpPage(QStringLiteral("pandian")); });
    f->setGridHint(QStringLiteral("双击选中..."));
    connect(f, &CListFrame::rowActivated, this, [this] { OnViewDocument(); });
    // Postings and reversals made elsewhere change the documents it opens.
    followChanges(f, {doc::Listed::Journal});
}

void CPandianMxView::OnInitialUpdate() { RefreshGrid(); }

// Asks for no current row, so it also works from the totals row.
void CPandianMxView::OnViewDocument() { docopen::openDocument(QStringLiteral("盘点单"), QStringLiteral("view"), m_number); }
