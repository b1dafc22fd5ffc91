/*
 * Shows either the warehouses or the stores in one list screen, with the kind fixed at
 * construction choosing the list, captions, right, dialog and service. The add, edit and delete
 * buttons check the Operate right of that kind before they act. Edit and delete work on the key of
 * the current row, and the grid is read again once a change has been saved.
 */
#include "masterdata/ui/PlaceViews.h"

#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/ui/ListFrame.h"
#include "data/AdoConn.h"
#include "masterdata/MasterTexts.h"
#include "masterdata/PlaceList.h"
#include "masterdata/Places.h"
#include "masterdata/ui/ScreenButtons.h"
#include "masterdata/ui/PlaceDlgs.h"

#include <QVBoxLayout>

using namespace mastertexts;

// The frame is created in the initializer list with the column and query set of its kind, so the
// body can add buttons to it at once. The first read comes last, when the screen is fully wired.
CPlaceView::CPlaceView(Kind kind, QWidget* parent)
    : QWidget(parent), m_kind(kind),
      m_frame(new CListFrame(kind == Warehouses ? placelist::warehouses(theApp.m_strShibie) : placelist::stores(), this))
{
    const bool wh = kind == Warehouses;
    setWindowTitle(wh ? QStringLiteral("仓库信息") : QStringLiteral("门店信息"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_frame);
    m_frame->setGridHint(QStringLiteral("双击选中..."));
    m_frame->addButton(wh ? QStringLiteral("添加仓库") : QStringLiteral("添加门店"), [this] { OnAddRecord(); });
    m_frame->addButton(wh ? QStringLiteral("编辑仓库") : QStringLiteral("编辑门店"), [this] { OnEditRecord(); });
    m_frame->addButton(wh ? QStringLiteral("删除仓库Del") : QStringLiteral("删除门店Del"), [this] { OnDeleteRecord(); });
    m_frame->addButton(QStringLiteral("帮助"), [this] { OnHelpPage(); });
    connect(m_frame, &CListFrame::rowActivated, this, &CPlaceView::EditCurrentRecord);
    RefreshGrid();
}

void CPlaceView::RefreshGrid() { m_frame->RefreshGrid(); }

// The key column is ckid for warehouses and did for stores. A value that is no number becomes 0,
// which is why the callers stop at id <= 0.
qint64 CPlaceView::currentId() const
{
    // No row chosen yet: the first.
    m_frame->ensureCurrentRow();
    return m_frame->currentValue(m_kind == Warehouses ? QStringLiteral("ckid") : QStringLiteral("did")).toLongLong();
}

// Maps the kind to the right that guards it, so that the button slots need no branch of their own
// for the check.
static const QString& rightOf(CPlaceView::Kind k) { return k == CPlaceView::Warehouses ? kFnWarehouses : kFnStores; }

void CPlaceView::OnHelpPage() { openHelpPage(m_kind == Warehouses ? QStringLiteral("cangku") : QStringLiteral("dian")); }

void CPlaceView::OnAddRecord()
{
    if (!rights::check(rightOf(m_kind), rights::Operate))
        return;
    if (m_kind == Warehouses) {
        CCangkuDlg dlg(this);
        // The dialog can stay open for several adds, so the list is refreshed from the callback
        // after each save and not once DoModal returns.
        dlg.onSaved = [this] { RefreshGrid(); };
        dlg.DoModal();
    } else {
        CShangdianDlg dlg(this);
        dlg.onSaved = [this] { RefreshGrid(); };
        dlg.DoModal();
    }
}

void CPlaceView::OnEditRecord()
{
    if (rights::check(rightOf(m_kind), rights::Operate))
        EditCurrentRecord();
}

// Edits the current row in the dialog of its kind. No onSaved is set here: an edit ends the
// dialog, so one refresh after Accepted is enough, and a cancelled edit leaves the grid and its
// position alone.
void CPlaceView::EditCurrentRecord()
{
    const qint64 id = currentId();
    if (id <= 0)
        return;
    int result = QDialog::Rejected;
    if (m_kind == Warehouses) {
        CCangkuDlg dlg(this);
        dlg.m_strMode = QStringLiteral("edit");
        dlg.m_strId = QString::number(id);
        result = dlg.DoModal();
    } else {
        CShangdianDlg dlg(this);
        dlg.m_strMode = QStringLiteral("edit");
        dlg.m_strId = QString::number(id);
        result = dlg.DoModal();
    }
    if (result == QDialog::Accepted)
        RefreshGrid();
}

void CPlaceView::OnDeleteRecord()
{
    if (!rights::check(rightOf(m_kind), rights::Operate))
        return;
    const qint64 id = currentId();
    if (id <= 0)
        return;
    CAdoConn conn;
    if (m_kind == Warehouses) {
        // The order matters: remove runs only after the user has agreed, and the refresh only
        // after remove reports success.
        if (prompt::yes(kWhAskDelete, kAsk) && warehouses::remove(conn, id))
            RefreshGrid();
    } else {
        if (prompt::yes(kStoreAskDelete, kAsk) && stores::remove(conn, id))
            RefreshGrid();
    }
}
