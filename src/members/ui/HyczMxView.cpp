/*
 * Fits the shared member history view to top-ups and card payments: the constructor hands the base
 * its query, the member filter, the function that opens a row's document and one extra button.
 * Opening and reversing both work on the frame's current row and read it by column name, so the
 * query has to deliver liushui, lei and hong.
 */
#include "members/ui/HyczMxView.h"

#include "app/MirlApp.h"
#include "controls/ui/ListFrame.h"
#include "documents/DocKind.h"
#include "documents/JournalList.h"
#include "documents/ui/FollowChanges.h"
#include "documents/ui/OpenDocument.h"
#include "members/TopUp.h"
#include "members/TopUpReversal.h"
#include "members/ui/HyczCxDlg.h"

namespace {
// A top-up opens its top-up, a card payment the retail sale it paid; a
// payment kept unsettled (hong 2) opens as such.
void openTopUpDocument(CListFrame* f)
{
    const QString lei = f->currentValue(QStringLiteral("lei")).toString();
    const int hong = f->currentValue(QStringLiteral("hong")).toInt();
    const QString kind = lei == topuphistory::kTopUp       ? topup::kKind
                         : lei == topuphistory::kCardPayment ? QStringLiteral("零售单")
                                                             : QString();
    // A row whose lei is neither a top-up nor a card payment has no document to open.
    if (kind.isEmpty())
        return;
    // hong 2 is sorted out before journal::openMode sees it: a card payment with hong 2 opens as
    // kModeUnsettled, one with hong 0 in whatever mode openMode(0) gives.
    docopen::openDocument(kind, hong == 2 ? doc::kModeUnsettled : journal::openMode(hong),
                          f->currentValue(QStringLiteral("liushui")).toString());
}
}

CHyczMxView::CHyczMxView(QWidget* parent)
    : CMemberHistoryQueryView({topuphistory::spec(theApp.m_nPageHy),
                               QStringLiteral("hycz"),
                               QStringLiteral("hyczmx"),
                               QStringLiteral("czmxid"),
                               &topuphistory::ofMember,
                               &openTopUpDocument,
                               {{QStringLiteral("反充值"), [this] { OnReverseTopUp(); }}}},
                              parent)
{
    askWith<CHyczCxDlg>();
    // Top-ups and card payments posted, kept, settled, voided or reversed elsewhere.
    followChanges(frame(), {doc::Listed::Journal, doc::Listed::Unsettled});
}

void CHyczMxView::OnReverseTopUp()
{
    if (!onRow())
        return;
    // The page is read again only when the reversal reports true; otherwise the list stays as it
    // was.
    if (topupreversal::reverse(frame()->currentValue(QStringLiteral("liushui")).toString(),
                               frame()->currentValue(QStringLiteral("lei")).toString()))
        frame()->RefreshPage();
}
