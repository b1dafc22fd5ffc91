/*
 * Shows the bookings of one account or of one partner in a list frame and opens the document
 * behind a row. The two concrete views only collect their key, period and filter; the base
 * constructor builds the frame, applies the filter and loads the list. The key comes from theApp
 * and is emptied as it is taken, so it has to be set just before a view is created.
 */
#include "reports/ui/FinanceLedgerViews.h"
#include "app/MirlApp.h"
#include "controls/ui/ListFrame.h"
#include "documents/JournalList.h"
#include "documents/ui/FollowChanges.h"
#include "documents/ui/OpenDocument.h"
#include "masterdata/ui/ScreenButtons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The key is copied before it is cleared, so a second call returns an empty string. Each view may
// therefore call this only once.
QString takeOpenKey()
{
    const QString key = theApp.m_strOpenBianhao;
    theApp.m_strOpenBianhao.clear();
    theApp.m_strOpenMode.clear();
    return key;
}
}

CFinanceLedgerView::CFinanceLedgerView(const ListSpec& spec, const financebooks::LedgerPeriod& period, const ListFilter& filter,
                                       const QString& keyField, QStringList notOpened, QWidget* parent)
    : QWidget(parent), m_keyField(keyField), m_notOpened(std::move(notOpened))
{
    setWindowTitle(spec.title);
    m_strCaption = period.caption();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_frame = new CListFrame(spec, this);
    lay->addWidget(m_frame);
    auto* caption = new QLabel(m_strCaption, this);
    caption->setStyleSheet(QStringLiteral("color: blue"));
    m_frame->topBar()->insertWidget(0, caption);  // at the left, as every list's captions
    // The filter is in place before the RefreshGrid at the end, so the first load already covers
    // just the chosen period.
    m_frame->setExtraFilter(filter);
    m_frame->addButton(QStringLiteral("查看单据"), [this] { OnViewDocument(); });
    m_frame->addButton(QStringLiteral("导出EXCEL"), [this] { OnExportExcel(); });
    m_frame->addButton(QStringLiteral("帮助"), [this] { OnHelpPage(); });
    m_frame->setGridHint(QStringLiteral("双击选中..."));
    connect(m_frame, &CListFrame::rowActivated, this, [this](int) { OnViewDocument(); });
    // Postings and reversals made elsewhere change the documents it opens.
    followChanges(m_frame, {doc::Listed::Journal});
    m_frame->RefreshGrid();
}

void CFinanceLedgerView::OnViewDocument()
{
    // No row chosen: the first one is meant; an empty list opens nothing.
    m_frame->ensureCurrentRow();
    const QVariant key = m_frame->currentValue(m_keyField);
    if (!key.isValid() || key.toString().isEmpty())
        return;
    // The kind decides whether the row opens at all: one listed in m_notOpened is dropped
    // silently, before the mode is worked out from hong.
    const QString kind = m_frame->currentValue(QStringLiteral("lei")).toString();
    if (m_notOpened.contains(kind))
        return;
    docopen::openDocument(kind, journal::openMode(m_frame->currentValue(QStringLiteral("hong")).toInt()),
                          m_frame->currentValue(QStringLiteral("bianhao")).toString());
}

QString CFinanceLedgerView::OnExportExcel() { return m_frame->OnExportExcel(); }

void CFinanceLedgerView::OnHelpPage() { openHelpQuery(QStringLiteral("b=19&id=133")); }

// The code is needed twice, for the list and for its filter. Taking it here and passing it on
// gives both the same value, where a second takeOpenKey would yield an empty one.
CCwMingxiListView::CCwMingxiListView(QWidget* parent)
    : CCwMingxiListView(takeOpenKey(), financebooks::LedgerPeriod::ofApp(), parent)
{
}

CCwMingxiListView::CCwMingxiListView(const QString& code, const financebooks::LedgerPeriod& period, QWidget* parent)
    : CFinanceLedgerView(financebooks::accountLedger(code), period, [&] {
          // The filter needs a connection before the base class is constructed, when no member
          // exists yet. The lambda opens one for this single call and closes it on return.
          CAdoConn conn;
          return financebooks::ledgerFilter(conn, code, period);
      }(), QStringLiteral("mxid"), {}, parent)
{
    setObjectName(QStringLiteral("CCwMingxiListView"));
}

// A count is not opened from a partner's ledger.
CCwwlmxView::CCwwlmxView(QWidget* parent)
    : CFinanceLedgerView(financebooks::partnerLedger(takeOpenKey().toLongLong()), financebooks::LedgerPeriod::ofApp(),
                         financebooks::periodFilter(financebooks::LedgerPeriod::ofApp()), QStringLiteral("lsid"),
                         {QStringLiteral("盘点单")}, parent)
{
    setObjectName(QStringLiteral("CCwwlmxView"));
}
