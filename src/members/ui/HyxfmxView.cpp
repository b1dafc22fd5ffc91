#include "members/ui/HyxfmxView.h"

#include "app/MirlApp.h"
#include "controls/ui/ListFrame.h"
#include "documents/JournalList.h"
#include "documents/ui/FollowChanges.h"
#include "documents/ui/OpenDocument.h"
#include "members/ui/HyxfCxDlg.h"

namespace {
// The sale or return the line belongs to, of the kinds that open one.
void openPurchaseDocument(CListFrame* f)
{
    const QString kind = f->currentValue(QStringLiteral("lei")).toString();
    if (!purchases::opensDocument(kind))
        return;
    docopen::openDocument(kind, journal::openMode(f->currentValue(QStringLiteral("hong")).toInt()),
                          f->currentValue(QStringLiteral("bianhao")).toString());
}
}

CHyxfmxView::CHyxfmxView(QWidget* parent)
    : CMemberHistoryQueryView({purchases::spec(theApp.m_nPageShangpin),
                               QStringLiteral("xiaoshouhy"),
                               QStringLiteral("hyxfmx"),
                               QStringLiteral("xsmxid"),
                               &purchases::ofMember,
                               &openPurchaseDocument,
                               {}},
                              parent)
{
    askWith<CHyxfCxDlg>();
    // Postings and reversals made elsewhere change the documents it opens.
    followChanges(frame(), {doc::Listed::Journal});
}
