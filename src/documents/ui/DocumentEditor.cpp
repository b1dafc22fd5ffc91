#include "documents/ui/DocumentEditor.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/Dialect.h"
#include "data/Money.h"
#include "controls/ui/FuzhuDlg.h"
#include "controls/ui/picker/DjksczDlg.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "documents/Messages.h"
#include "documents/ui/DocumentDialogs.h"
#include "masterdata/ui/KaizhangDlg.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace docui;

namespace {
const QStringList kHeaders{QStringLiteral("序号"), QString(), QStringLiteral("商品名称"), QStringLiteral("商品编码"),
                           QStringLiteral("货号"), QStringLiteral("类别"), QStringLiteral("辅助类别"), QStringLiteral("规格"),
                           QStringLiteral("产地"), QStringLiteral("计量单位"), QStringLiteral("数  量"), QStringLiteral("单  价"),
                           QStringLiteral("金  额"), QStringLiteral("备  注")};

// Enter in the product entry searches, Enter elsewhere does nothing; a click
// into a header field makes it the field that 查询 serves.
class FieldFilter : public QObject {
public:
    FieldFilter(QObject* parent, std::function<void(QObject*)> onEnter, std::function<void(QObject*)> onClick)
        : QObject(parent), m_onEnter(std::move(onEnter)), m_onClick(std::move(onClick))
    {
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                m_onEnter(o);
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            m_onClick(o);
        }
        return false;
    }

private:
    std::function<void(QObject*)> m_onEnter, m_onClick;
};

// The pick lists every document kind shares.
const PickerSpec kHandlerPicker{QStringLiteral("选择经手人"),
                                {QStringLiteral("选择类别查找"), QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("职务"),
                                 QStringLiteral("电话"), QStringLiteral("地址")}};
const PickerSpec kWarehousePicker{QStringLiteral("选择仓库"),
                                  {QStringLiteral("选择类别查找"), QStringLiteral("仓库名称"), QStringLiteral("电话"), QStringLiteral("地址")}};
const PickerSpec kProductPicker{QStringLiteral("选择商品"),
                                {QStringLiteral("选择类别查找"), QStringLiteral("商品名称"), QStringLiteral("商品编码"), QStringLiteral("货号"),
                                 QStringLiteral("规格"), QStringLiteral("类别"), QStringLiteral("辅助类别"), QStringLiteral("产地")}};

// Spaces in a typed name search for the words in order with anything between.
QString wildcards(const QString& text)
{
    QString t = text;
    return t.replace(QLatin1Char(' '), QLatin1Char('%'));
}
}

CDocumentEditor::CDocumentEditor(const doc::DocKind& kind, doc::KindBehaviour& behaviour, QWidget* parent)
    : QWidget(parent), m_session(std::make_unique<doc::DocumentSession>(kind, behaviour))
{
    setWindowTitle(kind.title());
    m_title = new QLabel(kind.title(), this);
    m_title->setStyleSheet(QStringLiteral("QLabel{color:blue;font-size:14pt;font-weight:bold}"));
    auto edit = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaxLength(60);
        return e;
    };
    m_partner = edit("partner");
    m_handler = edit("handler");
    m_warehouse = edit("warehouse");
    m_clerk = edit("clerk");
    m_clerk->setReadOnly(true);
    m_number = edit("number");
    m_search = edit("search");
    m_search->setMaxLength(200);
    m_search->setPlaceholderText(doc::msg::kProductHint);
    m_payable = edit("payable");
    m_payable->setReadOnly(true);
    m_paid = edit("paid");
    m_date = new QDateEdit(this);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_memo = new QPlainTextEdit(this);
    m_memo->setMaximumHeight(60);
    m_partnerLabel = new QLabel(QStringLiteral("供货单位:"), this);
    m_warehouseLabel = new QLabel(QStringLiteral("仓库:"), this);
    m_hint = new QLabel(this);
    m_stamp = new QLabel(this);
    m_stamp->setStyleSheet(QStringLiteral("QLabel{color:red;border:2px solid red;font-size:16px;padding:2px}"));
    m_stamp->hide();

    auto button = [this](const QString& text, const QString& tip = QString()) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(tip);
        return b;
    };
    m_btnAdd = button(QStringLiteral("添加行"), QStringLiteral("点此添加行"));
    m_btnClear = button(QStringLiteral("清空行"), QStringLiteral("点此删除行内容"));
    m_btnSum = button(QStringLiteral("合计"), QStringLiteral("点此合计"));
    m_btnConfig = button(QStringLiteral("配置"), QStringLiteral("点此配置"));
    m_btnQuery = button(QStringLiteral("查询"));
    m_btnPrev = button(QStringLiteral("上一张"));
    m_btnNext = button(QStringLiteral("下一张"));
    m_btnLocate = button(QStringLiteral("快速定位"));
    m_btnSaveAs = button(kind.templates ? QStringLiteral("保存为..   ▲") : QStringLiteral("保存为草稿"));
    m_btnOk = button(QStringLiteral("确定"));
    m_btnDiscard = button(QStringLiteral("废弃"));
    m_btnHelp = button(QStringLiteral("帮助"));
    m_btnOrder = button(QStringLiteral("进货订单"));
    m_btnOrder->hide();
    // Order import waits for the order screens.
    m_btnOrder->setEnabled(false);

    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setHorizontalHeaderLabels(kHeaders);
    m_grid->verticalHeader()->hide();
    m_grid->setToolTip(QStringLiteral("双击选中编辑,按Delete键删除"));
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_totals = new QTableWidget(1, ColumnCount, this);
    m_totals->horizontalHeader()->hide();
    m_totals->verticalHeader()->hide();
    m_totals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_totals->setMaximumHeight(30);
    m_totals->setItem(0, ColNo, new QTableWidgetItem(QStringLiteral("合 计:")));

    auto* head = new QGridLayout;
    head->addWidget(m_title, 0, 0, 1, 2);
    head->addWidget(m_stamp, 0, 4);
    head->addWidget(m_btnPrev, 0, 6);
    head->addWidget(m_btnNext, 0, 7);
    head->addWidget(m_btnLocate, 0, 8);
    head->addWidget(m_partnerLabel, 1, 0);
    head->addLayout(fieldBox(m_partner), 1, 1);
    head->addWidget(new QLabel(QStringLiteral("经手人:"), this), 1, 2);
    head->addLayout(fieldBox(m_handler), 1, 3);
    head->addWidget(m_warehouseLabel, 1, 4);
    head->addLayout(fieldBox(m_warehouse), 1, 5);
    head->addWidget(new QLabel(QStringLiteral("录单日期:"), this), 1, 7);
    head->addWidget(m_date, 1, 8);
    head->addWidget(new QLabel(QStringLiteral("商品信息:"), this), 2, 0);
    head->addLayout(fieldBox(m_search), 2, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("录单人:"), this), 2, 7);
    head->addWidget(m_clerk, 2, 8);
    head->addWidget(m_hint, 3, 0, 1, 4);
    head->addWidget(m_btnAdd, 3, 4);
    head->addWidget(m_btnClear, 3, 5);
    head->addWidget(m_btnSum, 3, 6);
    head->addWidget(m_btnConfig, 3, 7);
    head->addWidget(new QLabel(QStringLiteral("单据编号:"), this), 4, 7);
    head->addWidget(m_number, 4, 8);
    m_fieldBoxes.value(m_partner)->addWidget(m_btnQuery);
    auto* money = new QHBoxLayout;
    money->addWidget(new QLabel(QStringLiteral("应付金额:"), this));
    money->addWidget(m_payable);
    money->addWidget(new QLabel(QStringLiteral("已付金额:"), this));
    money->addWidget(m_paid);
    money->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("备注"), this));
    buttons->addWidget(m_memo, 1);
    for (QPushButton* b : {m_btnOk, m_btnOrder, m_btnSaveAs, m_btnDiscard, m_btnHelp})
        buttons->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(head);
    v->addWidget(m_grid, 1);
    v->addWidget(m_totals);
    v->addLayout(money);
    v->addLayout(buttons);

    connect(m_btnOk, &QPushButton::clicked, this, &CDocumentEditor::OnConfirm);
    connect(m_btnAdd, &QPushButton::clicked, this, &CDocumentEditor::OnAddRow);
    connect(m_btnClear, &QPushButton::clicked, this, &CDocumentEditor::OnClearRow);
    connect(m_btnSum, &QPushButton::clicked, this, &CDocumentEditor::OnSumRows);
    connect(m_btnPrev, &QPushButton::clicked, this, &CDocumentEditor::OnPrevDocument);
    connect(m_btnNext, &QPushButton::clicked, this, &CDocumentEditor::OnNextDocument);
    connect(m_btnLocate, &QPushButton::clicked, this, &CDocumentEditor::OnQuickLocate);
    connect(m_btnDiscard, &QPushButton::clicked, this, &CDocumentEditor::OnCloseFrame);
    connect(m_btnQuery, &QPushButton::clicked, this, &CDocumentEditor::OnQuery);
    connect(m_btnConfig, &QPushButton::clicked, this, &CDocumentEditor::OnConfigColumns);
    connect(m_btnHelp, &QPushButton::clicked, this, &CDocumentEditor::OnHelpPage);
    connect(m_btnSaveAs, &QPushButton::clicked, this, [this, &kind] {
        readForm();
        if (!kind.templates) {
            OnSaveAsDraft();
            return;
        }
        QMenu menu(this);
        menu.addAction(QStringLiteral("草稿单据"), this, &CDocumentEditor::OnSaveAsDraft);
        menu.addAction(QStringLiteral("模板单据"), this, &CDocumentEditor::OnSaveAsTemplate);
        menu.exec(m_btnSaveAs->mapToGlobal(QPoint(0, -menu.sizeHint().height())));
    });
    connect(m_paid, &QLineEdit::textEdited, this, [this] { m_session->m_bPaidTouched = true; });
    connect(m_grid, &QTableWidget::cellChanged, this, &CDocumentEditor::onCellChanged);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &CDocumentEditor::OnDblClickGrid);
    auto* filter = new FieldFilter(
        this,
        [this](QObject* o) {
            if (o != m_search)
                return;
            if (m_session->isReadOnly())
                prompt::info(doc::msg::kPostedReadOnly);
            else
                SearchProduct();
            m_search->selectAll();
        },
        [this](QObject* o) {
            if (o == m_paid)
                m_session->m_bPaidTouched = true;
            const QString mode = m_session->m_strMode;
            if (mode != doc::kModeNew && mode != doc::kModeDraft && mode != doc::kModeTemplate)
                return;
            if (o == m_partner) setActiveField(Active::Partner);
            else if (o == m_handler) setActiveField(Active::Handler);
            else if (o == m_warehouse) setActiveField(Active::Warehouse);
            else if (o == m_search) setActiveField(Active::Search);
        });
    for (QWidget* w : {static_cast<QWidget*>(m_partner), static_cast<QWidget*>(m_handler), static_cast<QWidget*>(m_warehouse),
                       static_cast<QWidget*>(m_number), static_cast<QWidget*>(m_search), static_cast<QWidget*>(m_paid)})
        w->installEventFilter(filter);

    // A document that is not there closes its window without asking.
    m_session->closeRequested = [this] { QMetaObject::invokeMethod(this, &CDocumentEditor::OnCloseFrame, Qt::QueuedConnection); };
    m_session->focusField = [this](doc::Field f) { focus(f); };
    m_session->openBooksDialog = [this] { runKaizhangDlg(this); };
    m_session->showBanner = [this](const QString& mode) {
        CDanjuTishiDlg dlg(this);
        dlg.m_strKind = mode;
        dlg.DoModal();
    };
}

CDocumentEditor::~CDocumentEditor() = default;

QHBoxLayout* CDocumentEditor::fieldBox(QLineEdit* field)
{
    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(field, 1);
    m_fieldBoxes.insert(field, box);
    return box;
}

void CDocumentEditor::setActiveField(Active a)
{
    m_active = a;
    QLineEdit* field = a == Active::Partner ? m_partner : a == Active::Handler ? m_handler : a == Active::Warehouse ? m_warehouse : m_search;
    // 查询 stands beside the field it serves.
    for (QHBoxLayout* box : std::as_const(m_fieldBoxes))
        box->removeWidget(m_btnQuery);
    m_fieldBoxes.value(field)->addWidget(m_btnQuery);
    m_btnQuery->show();
}

void CDocumentEditor::setLabels(const QString& partnerLabel, const QString& warehouseLabel, const QString& hint)
{
    m_partnerLabel->setText(partnerLabel);
    m_warehouseLabel->setText(warehouseLabel);
    m_hint->setText(hint);
}

// ------------------------------------------------------------------ form <-> session

void CDocumentEditor::readForm()
{
    doc::Header& h = m_session->head();
    h.partner = m_partner->text();
    h.handler = m_handler->text();
    h.warehouse = m_warehouse->text();
    h.clerk = m_clerk->text();
    h.number = m_number->text();
    h.date = m_date->date();
    h.memo = m_memo->toPlainText();
    h.paid = m_paid->text();
}

void CDocumentEditor::writeForm()
{
    const doc::Header& h = m_session->head();
    m_partner->setText(h.partner);
    m_handler->setText(h.handler);
    m_warehouse->setText(h.warehouse);
    m_clerk->setText(h.clerk);
    m_number->setText(h.number);
    m_date->setDate(h.date.isValid() ? h.date : QDate::currentDate());
    m_memo->setPlainText(h.memo);
    m_payable->setText(h.payable);
    m_paid->setText(h.paid);
    refreshGrid();
}

void CDocumentEditor::refreshGrid()
{
    m_refreshing = true;
    const auto& lines = m_session->document().lines;
    m_grid->setRowCount(lines.size());
    const int keys[] = {ColName, ColCode, ColItem, ColCategory, ColAuxCategory, ColSpec, ColOrigin, ColUnit};
    for (int r = 0; r < lines.size(); ++r) {
        const doc::Line& l = lines[r];
        auto set = [&](int c, const QString& t, bool editable) {
            auto* it = new QTableWidgetItem(t);
            if (!editable)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            if (c >= ColCategory && c != ColSpec && c != ColOrigin && c != ColNote)
                it->setTextAlignment(Qt::AlignCenter);
            m_grid->setItem(r, c, it);
        };
        set(ColNo, QString::number(r + 1), false);
        set(ColSpid, l.isProduct() ? QString::number(l.spid) : QString(), false);
        for (int i = 0; i < 8; ++i)
            set(keys[i], l.product.value(doc::kProductColumns[i]).toString(), false);
        const bool editable = l.isProduct() && !m_session->isReadOnly();
        set(ColQty, l.shu, editable);
        set(ColPrice, l.jia, editable);
        set(ColAmount, l.jine, editable);
        set(ColNote, l.beizhu, editable);
    }
    m_totals->setItem(0, ColQty, new QTableWidgetItem(doc::numberText(m_session->totalQuantity())));
    m_totals->setItem(0, ColAmount, new QTableWidgetItem(doc::numberText(m_session->totalAmount())));
    m_payable->setText(m_session->head().payable);
    if (!m_session->m_bPaidTouched)
        m_paid->setText(m_session->head().paid);
    m_refreshing = false;
}

void CDocumentEditor::applyColumnSettings()
{
    using C = QPair<int, const char*>;
    m_grid->setColumnHidden(ColSpid, true);
    m_totals->setColumnHidden(ColSpid, true);
    for (const C& c : {C{ColCode, "显示商品编码"}, C{ColItem, "显示货号"}, C{ColCategory, "显示商品类别"},
                       C{ColAuxCategory, "显示辅助类别"}, C{ColSpec, "显示规格"}, C{ColOrigin, "显示产地"},
                       C{ColNote, "显示商品备注"}}) {
        const bool hide = !m_session->option(QString::fromUtf8(c.second));
        m_grid->setColumnHidden(c.first, hide);
        m_totals->setColumnHidden(c.first, hide);
    }
}

void CDocumentEditor::focus(doc::Field f)
{
    switch (f) {
    case doc::Field::Partner: m_partner->setFocus(); break;
    case doc::Field::Handler: m_handler->setFocus(); break;
    case doc::Field::Number: m_number->setFocus(); break;
    case doc::Field::Warehouse: m_warehouse->setFocus(); break;
    case doc::Field::Search: m_search->setFocus(); break;
    case doc::Field::Paid: m_paid->setFocus(); break;
    case doc::Field::Lines: m_grid->setFocus(); break;
    case doc::Field::None: break;
    }
}

// ------------------------------------------------------------------ opening and modes

void CDocumentEditor::OnInitialUpdate()
{
    m_session->open();
    applyColumnSettings();
    writeForm();
    UpdateButtonsForMode();
}

void CDocumentEditor::UpdateButtonsForMode()
{
    const QString mode = m_session->m_strMode;
    const bool view = mode == doc::kModeView, hong = mode == doc::kModeReversed, draft = mode == doc::kModeDraft;
    const bool editable = mode == doc::kModeNew || mode == doc::kModeTemplate || draft;
    m_stamp->setVisible(hong || draft);
    m_stamp->setText(hong ? QStringLiteral("红冲") : draft ? QStringLiteral("草稿") : QString());
    for (QPushButton* b : {m_btnAdd, m_btnClear, m_btnSum})
        b->setEnabled(editable);
    for (QPushButton* b : {m_btnPrev, m_btnNext, m_btnLocate})
        b->setEnabled(view);
    m_btnOk->setText(view || hong ? QStringLiteral("打印") : QStringLiteral("确定"));
    m_btnSaveAs->setEnabled(view || draft || (editable && m_session->m_bModified));
    m_btnQuery->setVisible(editable);
    m_number->setEnabled(editable);
    m_grid->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
}

// ------------------------------------------------------------------ lines

void CDocumentEditor::onCellChanged(int row, int column)
{
    if (m_refreshing || row >= m_session->document().lines.size() || !m_session->document().lines[row].isProduct())
        return;
    const QString text = m_grid->item(row, column) ? m_grid->item(row, column)->text() : QString();
    switch (column) {
    case ColQty: m_session->setQuantity(row, text); break;
    case ColPrice: m_session->setPrice(row, text); break;
    case ColAmount: m_session->setAmount(row, text); break;
    case ColNote: m_session->setNote(row, text); break;
    default: return;
    }
    QMetaObject::invokeMethod(this, [this] { refreshGrid(); UpdateButtonsForMode(); }, Qt::QueuedConnection);
}

void CDocumentEditor::OnDblClickGrid(int row, int column)
{
    if (m_session->isReadOnly()) {
        prompt::info(doc::msg::kPostedReadOnly);
        return;
    }
    // The product columns choose the row's product; the number columns are edited in place.
    if (column < ColName || column > ColUnit)
        return;
    readForm();
    const QStringList ids = pick(kProductPicker, QString(), QStringLiteral("dlg"), QStringLiteral("0"));
    if (ids.isEmpty())
        return;
    m_session->setProduct(row, ids.first().toLongLong());
    refreshGrid();
    UpdateButtonsForMode();
}

QStringList CDocumentEditor::pick(const PickerSpec& spec, const QString& search, const QString& mode, const QString& ckid)
{
    CXuanzeDlg dlg(this);
    dlg.m_strKind = spec.kind;
    dlg.m_arrCriteria = spec.criteria;
    dlg.m_nCriteria = int(spec.criteria.size());
    dlg.m_strMode = mode;
    dlg.m_strCkid = ckid;
    // The picker reads blanks as "anything between", which the % on the form stands for.
    dlg.m_strSearch = QString(search).replace(QLatin1Char('%'), QLatin1Char(' '));
    if (dlg.DoModal() != QDialog::Accepted)
        return {};
    QStringList ids = dlg.m_arrIds.isEmpty() ? QStringList{dlg.m_strId} : dlg.m_arrIds;
    ids.removeAll(QString());
    return ids;
}

QList<qint64> CDocumentEditor::pickProducts(const QString& search)
{
    // Several products at once for a new document, one otherwise; the list
    // shows the stock of the warehouse on the form.
    const qint64 ckid = m_session->warehouseId(m_session->head().warehouse);
    const QString mode = m_session->m_strMode == doc::kModeNew ? QString() : QStringLiteral("dlg");
    QList<qint64> spids;
    for (const QString& id : pick(kProductPicker, wildcards(search), mode, QString::number(ckid)))
        spids << id.toLongLong();
    return spids;
}

void CDocumentEditor::placeProducts(const QList<qint64>& spids)
{
    auto& lines = m_session->document().lines;
    for (qint64 spid : spids) {
        int row = 0;
        while (row < lines.size() && lines[row].isProduct())
            ++row;
        m_session->setProduct(row, spid);
    }
    refreshGrid();
    UpdateButtonsForMode();
}

void CDocumentEditor::PickProduct()
{
    readForm();
    // The entry shows the wildcards that were searched for.
    m_search->setText(wildcards(m_search->text()));
    placeProducts(pickProducts(m_search->text()));
    m_search->setFocus();
}

void CDocumentEditor::pickInto(QLineEdit* field, const PickerSpec& spec, const QString& search,
                               const std::function<QString(qint64)>& nameOf, qint64* id)
{
    // A name is taken only when its row is found; the focus returns to the field.
    const QStringList ids = pick(spec, search, QString(), QStringLiteral("0"));
    const QString name = ids.isEmpty() ? QString() : nameOf(ids.first().toLongLong());
    if (!name.isEmpty()) {
        *id = ids.first().toLongLong();
        field->setText(name);
    }
    field->setFocus();
}

void CDocumentEditor::OnQuery()
{
    readForm();
    doc::Header& h = m_session->head();
    doc::DocumentSession& s = *m_session;
    switch (m_active) {
    case Active::Partner:
        m_partner->setText(wildcards(m_partner->text()));
        pickInto(m_partner, m_partnerPicker, m_partner->text(), [&s](qint64 id) { return s.partnerName(id); }, &h.dwid);
        break;
    case Active::Handler:
        pickInto(m_handler, kHandlerPicker, QString(), [&s](qint64 id) { return s.employeeName(id); }, &h.handlerYgid);
        break;
    case Active::Warehouse:
        pickInto(m_warehouse, kWarehousePicker, QString(), [&s](qint64 id) { return s.warehouseName(id); }, &h.ckid);
        break;
    case Active::Search: PickProduct(); return;
    }
    UpdateButtonsForMode();
}

void CDocumentEditor::SearchProduct()
{
    readForm();
    m_search->setText(wildcards(m_search->text()));
    const QString text = m_search->text();
    QList<qint64> found;
    if (!text.trimmed().isEmpty()) {
        const QString like = dialect::likeOp(m_session->conn().engine());
        // The % that stands for a space keeps its meaning; any other character matches as typed.
        const QString pattern = dialect::containsPattern(QString(text).replace(QLatin1Char('%'), QLatin1Char(' ')));
        QString sql = QStringLiteral("SELECT spid FROM dian.shangpin WHERE (spming %1 :p%2 OR pinyin %1 :p%2 OR bianma %1 :p%2 "
                                     "OR huohao %1 :p%2 OR guige %1 :p%2) AND userid=:userid ORDER BY spid LIMIT 2")
                          .arg(like, dialect::kEscape);
        m_session->conn().ForEach(Sql(sql).bind("p", pattern), [&found](const QSqlRecord& r) {
            found << r.value(0).toLongLong();
            return true;
        });
        if (found.size() > 1) {
            found = pickProducts(text);
            m_search->setFocus();
        }
    }
    placeProducts(found);
}

void CDocumentEditor::OnAddRow()
{
    m_session->ensureRows(m_session->document().lines.size() + 1);
    refreshGrid();
}

void CDocumentEditor::OnClearRow()
{
    m_session->clearRow(m_grid->currentRow());
    refreshGrid();
    UpdateButtonsForMode();
}

void CDocumentEditor::OnSumRows()
{
    m_session->UpdateTotalsRow();
    refreshGrid();
}

// ------------------------------------------------------------------ actions

void CDocumentEditor::showNewDocument()
{
    // A cleared form starts again at the partner field.
    writeForm();
    setActiveField(Active::Partner);
    m_partner->setFocus();
}

void CDocumentEditor::OnConfirm()
{
    readForm();
    if (m_session->OnConfirm())
        showNewDocument();
    UpdateButtonsForMode();
}

void CDocumentEditor::SaveAsDraft()
{
    readForm();
    if (m_session->SaveAsDraft())
        showNewDocument();
    UpdateButtonsForMode();
}

void CDocumentEditor::OnSaveAsDraft()
{
    readForm();
    if (m_session->OnSaveAsDraft())
        showNewDocument();
    UpdateButtonsForMode();
}

void CDocumentEditor::OnSaveAsTemplate()
{
    readForm();
    CDanMobanDlg dlg(this);
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    if (m_session->SaveAsTemplate(dlg.m_strName))
        showNewDocument();
    UpdateButtonsForMode();
}

void CDocumentEditor::OnPrevDocument()
{
    if (m_session->OnPrevDocument())
        writeForm();
}

void CDocumentEditor::OnNextDocument()
{
    if (m_session->OnNextDocument())
        writeForm();
}

void CDocumentEditor::OnQuickLocate()
{
    CDjksczDlg dlg(this);
    dlg.m_strLabel = m_session->kind().name;
    dlg.m_strNumber = m_session->m_strOpenNumber;
    if (dlg.DoModal() == QDialog::Accepted && m_session->OnQuickLocate(dlg.m_strNumber))
        writeForm();
}

void CDocumentEditor::OnConfigColumns()
{
    // The switches are the account's settings: changing them is operating the kind.
    const doc::DocKind& kind = m_session->kind();
    if (!rights::check(kind.rightName(), rights::Operate))
        return;
    CFuzhuDlg dlg(kind.settingsGroup, kind.rightName(), this);
    dlg.exec();
    m_session->LoadSettings();
    applyColumnSettings();
    UpdateButtonsForMode();
}

void CDocumentEditor::OnHelpPage()
{
    const QString fallback = QStringLiteral("http://www.tavrin.com/help/%1.html").arg(m_session->kind().settingsGroup);
    QDesktopServices::openUrl(QUrl(theApp.m_settings.value(QStringLiteral("web/help_") + m_session->kind().settingsGroup, fallback).toString()));
}

void CDocumentEditor::OnCloseFrame()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

bool CDocumentEditor::canClose()
{
    readForm();
    if (!m_session->holdsUnsavedEntries())
        return true;
    CXunwenDlg dlg(this);
    dlg.m_strKind = m_session->kind().name;
    dlg.exec();
    switch (dlg.choice()) {
    case CXunwenDlg::GoBack: return false;
    case CXunwenDlg::Discard: return true;
    case CXunwenDlg::SaveDraft:
        // A failed save keeps the window open with its entries.
        return m_session->SaveAsDraft();
    }
    return false;
}

void CDocumentEditor::closeEvent(QCloseEvent* e)
{
    // Inside a frame the frame has asked already.
    if (qobject_cast<QMdiSubWindow*>(parentWidget())) {
        e->accept();
        return;
    }
    if (!canClose()) {
        e->ignore();
        return;
    }
    theApp.m_strOpenMode.clear();
    theApp.m_strOpenBianhao.clear();
    e->accept();
}
