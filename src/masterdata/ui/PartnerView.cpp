/*
 * Lists partners or customers, depending on m_kind, and adds text messages, trade details and
 * Excel export and import to the generic record list. The record work goes through CDanweiDlg and
 * the partner service. The hand-offs to other screens share one pattern: check the data, leave the
 * request in a shared place, then open the target screen by its command. updateHandOffs keeps the
 * matching buttons and menu entries in step with the screens that are registered.
 */
#include "masterdata/ui/PartnerView.h"

#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ExcelReader.h"
#include "controls/ui/DaoruDlg.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "masterdata/PartnerHandOff.h"
#include "masterdata/PartnerImport.h"
#include "masterdata/PartnerList.h"
#include "masterdata/PartnerTexts.h"
#include "masterdata/Partners.h"
#include "masterdata/ui/DanweiDlg.h"
#include "sms/SmsQueue.h"

#include <QMenu>
#include <QPushButton>
#include <QTableView>

using namespace partnertexts;

namespace {
const QString kAskDelete = QStringLiteral("真的要删除该单位信息吗?");

// Called while the base class is being built, when m_kind is not yet set, so the kind comes in as
// a parameter. theApp.m_nPageDanwei is read once here; a later change does not reach a view that
// already exists.
CRecordListView::Setup partnerListSetup(const QString& kind)
{
    const bool customers = kind == kKindCustomer;
    CRecordListView::Setup s;
    s.spec = partnerlist::spec(kind, theApp.m_nPageDanwei);
    s.function = kind;
    s.keyField = QStringLiteral("dwid");
    s.addCaption = QStringLiteral("新增");
    s.editCaption = QStringLiteral("修改");
    s.deleteCaption = QStringLiteral("删除Del");
    s.askDelete = kAskDelete;
    s.gridTip = QStringLiteral("双击选中修改");
    s.findKind = customers ? QStringLiteral("客户查询") : QStringLiteral("单位查询");
    s.findColumns = find::ColumnMap::same({"danwei", "pinyin", "dizhi", "tel", "lianxiren", "kaihu", "shuihao", "yshou",
                                           "yshoud", "yfu", "yfud"},
                                          QStringLiteral("a"));
    return s;
}
}  // namespace

CPartnerListView::CPartnerListView(const QString& kind, QWidget* parent)
    : CRecordListView(partnerListSetup(kind), parent), m_kind(kind)
{
    // The search box or the find dialog, whichever came last; the phone condition beside it.
    frame()->setSearchReplacesFind(true);
    m_sms = frame()->addButton(QStringLiteral("发送短信"), [this] { OnSendSms(); });
    m_exportImport = frame()->addButton(QStringLiteral("▲导出/导入"), [this] { OnExportImportMenu(); });
    frame()->addHelpButton(QStringLiteral("danwei"));  // the customer list shares the partners' page
    m_exportMenu = new QMenu(this);
    m_exportMenu->addAction(QStringLiteral("导出EXCEL"), this, [this] { OnExportExcel(); });
    m_exportMenu->addAction(QStringLiteral("EXCEL导入"), this, [this] { OnImportExcel(); });
    // updateHandOffs finds these actions by position: 0 edits, 1 opens the trade details, 2 sends
    // a message. An entry inserted or moved here needs the same change there.
    m_rowMenu = new QMenu(this);
    m_rowMenu->addAction(QStringLiteral("编辑资料"), this, [this] { OnEditRecord(); });
    m_rowMenu->addAction(QStringLiteral("查看交易明细"), this, [this] { OnTradeDetail(); });
    m_rowMenu->addAction(QStringLiteral("发送短信"), this, [this] { OnSendSmsToOne(); });
    QTableView* grid = frame()->grid();
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QTableView::customContextMenuRequested, this, [this, grid](const QPoint& pos) {
        const QModelIndex i = grid->indexAt(pos);
        if (i.isValid())
            grid->setCurrentIndex(i);  // the row under the mouse, not the one selected before
        // Checked again at each opening of the menu, because the target screens may have been
        // registered after this view was built.
        updateHandOffs();
        // For a scroll area such as the grid, Qt reports the position in viewport coordinates, so
        // the viewport has to map it; the grid itself would be off by its headers.
        m_rowMenu->popup(grid->viewport()->mapToGlobal(pos));
    });
    // Uses m_sms and all three row actions, so it can run only after they exist.
    updateHandOffs();
}

CDanweiView::CDanweiView(QWidget* parent) : CPartnerListView(kKindPartner, parent) {}

CKehuView::CKehuView(QWidget* parent) : CPartnerListView(kKindCustomer, parent) {}

void CPartnerListView::showEvent(QShowEvent* e)
{
    updateHandOffs();
    CRecordListView::showEvent(e);
}

// The SMS and trade-detail screens come with their own commands; until they
// are registered their entries stay disabled.
void CPartnerListView::updateHandOffs()
{
    const bool sms = ScreenRegistry::isAvailable(cmd::OnOpenFaDuanxin);
    m_sms->setEnabled(sms);
    const QList<QAction*> actions = m_rowMenu->actions();
    actions[1]->setEnabled(ScreenRegistry::isAvailable(cmd::OnOpenCwwlmx));
    actions[2]->setEnabled(sms);
}

void CPartnerListView::openAdd()
{
    CDanweiDlg dlg(this);
    dlg.m_strKind = m_kind;
    dlg.onSaved = [this] {
        // The new partner shows first.
        frame()->pager().setSort(QStringLiteral("a.dwid"), true);
        frame()->RefreshPage();
    };
    dlg.DoModal();
}

bool CPartnerListView::openEdit(qint64 key)
{
    CDanweiDlg dlg(this);
    dlg.m_strKind = m_kind;
    dlg.m_strMode = QStringLiteral("edit");
    dlg.m_strId = QString::number(key);
    return dlg.DoModal() == QDialog::Accepted;
}

bool CPartnerListView::removeRecord(qint64 key)
{
    CAdoConn conn;
    // The service takes a list of keys; one row is passed as a list of one.
    return partners::remove(conn, m_kind, {key});
}

// Passes through several gates before a request is left: rows on show, the user's consent,
// readable phones, bad numbers and an empty outbox. Each one that fails ends the method, so
// sms::setSendRequest is reached only when all have passed.
void CPartnerListView::OnSendSms()
{
    if (frame()->pager().rows().isEmpty()) {
        prompt::plain(partnerhandoff::kNobody);
        return;
    }
    if (!prompt::yes(partnerhandoff::kAskGroup))
        return;
    bool ok = false;
    // The phones come from the pager's query for all rows, not from the rows loaded in the grid.
    // ok separates a failed query from one that finds no phones, and the error text is read from
    // the same connection that ran it.
    const partnerhandoff::Phones phones = partnerhandoff::phonesOf(frame()->conn(), frame()->pager().allRowsSql(), &ok);
    if (!ok) {
        prompt::error(frame()->conn().lastError());
        return;
    }
    // A yes goes on with phones.valid alone, so the bad numbers are left out of the request.
    if (phones.invalid > 0 && !prompt::yes(partnerhandoff::kAskBadPhones)) {
        // Back to the list for correction: only the rows whose phone is not 11 long.
        ListFilter badPhones;
        badPhones.where = QStringLiteral("length(a.tel)<>11");
        frame()->setExtraFilter(badPhones);
        frame()->RefreshGrid();
        return;
    }
    // Rows still in the outbox stop the new request: the user is warned and taken to another
    // screen, and nothing is set.
    if (sms::outboxHasRows()) {
        prompt::warning(partnerhandoff::kOutboxFull);
        ScreenRegistry::open(cmd::OnOpenDxpt);
        return;
    }
    // open() takes only a command, so the request has to be in place before the screen is opened.
    sms::setSendRequest({sms::kModePartners, phones.valid, {}, {}, {}});
    ScreenRegistry::open(cmd::OnOpenFaDuanxin);
}

void CPartnerListView::OnSendSmsToOne()
{
    if (currentKey() <= 0)
        return;
    const QString tel = frame()->currentValue(QStringLiteral("tel")).toString();
    const QString contact = frame()->currentValue(QStringLiteral("lianxiren")).toString();
    // An empty answer means that the number and contact passed; otherwise the text is the reason
    // shown to the user.
    const QString refusal = partnerhandoff::checkSingle(tel, contact);
    if (!refusal.isEmpty()) {
        prompt::warning(refusal);
        return;
    }
    sms::setSendRequest({sms::kModeSingle, {}, tel, contact, contact + QLatin1Char(':') + tel});
    ScreenRegistry::open(cmd::OnOpenFaDuanxin);
}

void CPartnerListView::OnTradeDetail()
{
    const qint64 key = currentKey();
    if (key <= 0)
        return;
    // The period is asked for first, so a cancel leaves theApp.m_strOpenBianhao as it was.
    CXzsjdDlg period(this);
    if (period.exec() != QDialog::Accepted)
        return;
    // Hands the partner's key to the detail screen as text, and must be set before open(), which
    // carries no data.
    theApp.m_strOpenBianhao = QString::number(key);
    ScreenRegistry::open(cmd::OnOpenCwwlmx);
}

void CPartnerListView::OnExportImportMenu()
{
    // The Print right opens the whole menu, the import entry included; OnImportExcel then asks for
    // Operate as well.
    if (rights::check(m_kind, rights::Print))
        m_exportMenu->popup(m_exportImport->mapToGlobal(QPoint(0, 0)));
}

QString CPartnerListView::OnExportExcel() { return frame()->OnExportExcel(); }

// The order is right, file, confirmation, reading, writing, so the database is not touched until
// the sheet has been read. Declining the confirmation only refreshes the page.
void CPartnerListView::OnImportExcel()
{
    if (!rights::check(m_kind, rights::Operate))
        return;
    CDaoruDlg files(QStringLiteral("kehu"), this);
    if (files.exec() != QDialog::Accepted)
        return;
    if (!prompt::yes(partnerimport::kAsk)) {
        frame()->RefreshPage();
        return;
    }
    ExcelSheet sheet;
    if (!files.readSheet(&sheet, kError))
        return;
    CAdoConn conn;
    // m_kind goes along, so one import serves both lists. When the outcome is not ok, its message
    // is shown and the page is left unrefreshed.
    const partnerimport::Outcome o = partnerimport::write(conn, m_kind, sheet.rows);
    if (!o.ok) {
        prompt::warning(o.message, kError);
        return;
    }
    prompt::info(partnerimport::kDoneText, kDoneInfo);
    frame()->RefreshPage();
}
