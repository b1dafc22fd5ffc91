/*
 * Lays out the form that the document screens share and ties it to a session, which holds the
 * header, the lines and the mode. Data moves in two directions: readForm copies the header fields
 * into the session before an action, and writeForm or refreshGrid shows the session again
 * afterwards. UpdateButtonsForMode then derives from the mode what may be clicked or edited.
 * Derived screens adjust captions and buttons in their constructors, and OnInitialUpdate opens the
 * document later. The session reaches back through callbacks for focus, banners, notices and
 * closing.
 */
#include "documents/ui/DocumentEditor.h"
#include "app/ui/NavArt.h"
#include "controls/ui/HelpPage.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/ui/FilteredEdits.h"
#include "controls/ui/FuzhuDlg.h"
#include "controls/ui/IconButton.h"
#include "controls/ui/OwnerWindow.h"
#include "controls/ui/picker/DjksczDlg.h"
#include "data/Money.h"
#include "data/schema/Defaults.h"
#include "documents/Messages.h"
#include "documents/PayMethods.h"
#include "documents/ui/DocumentDialogs.h"
#include "documents/ui/DocumentGrid.h"
#include "documents/ui/EditorParts.h"
#include "masterdata/ui/KaizhangDlg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using namespace docedit;

// The session is made in the initialiser list because the grids and length limits below ask it for
// column widths and decimals. The kind is also captured by reference in a button handler, so it
// must outlive the screen.
CDocumentEditor::CDocumentEditor(const doc::DocKind& kind, doc::KindBehaviour& behaviour, QWidget* parent)
    : QWidget(parent), m_session(std::make_unique<doc::DocumentSession>(kind, behaviour)),
      m_productPicker(kProductPicker), m_searchPicker(kProductPicker)
{
    setWindowTitle(kind.title());
    m_title = new QLabel(kind.title(), this);
    setLook(m_title, kHei, 14, QColor(0, 0, 255));
    QFont heavy = m_title->font();  // as heavy as the list screens' titles
    heavy.setBold(true);
    m_title->setFont(heavy);
    // 60 characters is only the starting limit: the product entries raise it to 200, and the
    // number takes its column's width further down.
    auto edit = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaxLength(60);
        return e;
    };
    m_partner = edit("partner");
    m_handler = edit("handler");
    m_warehouse = edit("warehouse");
    m_warehouse2 = edit("warehouse2");
    m_store = edit("store");
    m_member = edit("member");
    m_clerk = edit("clerk");
    m_clerk->setReadOnly(true);
    m_number = edit("number");
    m_search = edit("search");
    m_search->setMaxLength(200);
    m_search2 = edit("search2");
    m_search2->setMaxLength(200);
    m_payable = edit("payable");
    m_payable->setReadOnly(true);
    m_paid = edit("paid");
    m_payMethod = new QComboBox(this);
    m_payMethod->setObjectName(QStringLiteral("payMethod"));
    m_payMethod->setEditable(true);
    m_date = new QDateEdit(this);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_memo = new QPlainTextEdit(this);
    // Tab leaves the memo instead of being typed into it, so the keyboard can walk the whole form.
    m_memo->setTabChangesFocus(true);
    m_memo->setMaximumHeight(60);
    m_partnerLabel = new QLabel(QStringLiteral("单位:"), this);
    m_warehouseLabel = new QLabel(QStringLiteral("仓库:"), this);
    m_warehouse2Label = new QLabel(QStringLiteral("调入仓库:"), this);
    m_storeLabel = new QLabel(QStringLiteral("销售门店:"), this);
    m_memberLabel = new QLabel(this);
    m_payMethodLabel = new QLabel(this);
    m_payableLabel = new QLabel(this);
    m_paidLabel = new QLabel(this);
    m_hint = new QLabel(this);
    m_searchLabel = new QLabel(QStringLiteral("商品信息:"), this);
    m_search2Label = new QLabel(this);
    // The product entries and their captions in 10-point 宋体, the hint light
    // grey; what is typed after the first click or key in 14-point.
    for (QLabel* l : {m_searchLabel, m_search2Label})
        setLook(l, kSong, 10);
    for (QLineEdit* e : {m_search, m_search2})
        entryWithHint(e, doc::msg::kProductHint, 10, 14);
    m_stamp = makeStamp(this);
    m_stamp->hide();

    auto button = [this](const QString& text, const QString& tip = QString()) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(tip);
        return b;
    };
    // The row buttons, the settings and the close button are small icons with their tips.
    m_btnAdd = iconButton(this, navart::Glyph::AddRow, QStringLiteral("点此添加行"), "addRow");
    m_btnClear = iconButton(this, navart::Glyph::ClearRow, QStringLiteral("点此删除行内容"), "clearRow");
    m_btnSum = iconButton(this, navart::Glyph::Sum, QStringLiteral("点此合计"), "sumRows");
    m_btnConfig = iconButton(this, navart::Glyph::Configure, QStringLiteral("点此配置"), "config");
    m_btnQuery = button(QStringLiteral("查询"));
    m_btnPrev = button(QStringLiteral("上一张"));
    m_btnNext = button(QStringLiteral("下一张"));
    m_btnLocate = button(QStringLiteral("快速定位"));
    m_btnSaveAs = button(kind.templates ? QStringLiteral("保存为..   ▲") : QStringLiteral("保存为草稿"));
    m_btnOk = button(QStringLiteral("确定"));
    m_btnDiscard = button(QStringLiteral("废弃"));
    m_btnHelp = button(QStringLiteral("帮助"));
    m_btnClearMethods = button(QStringLiteral("清空"));
    m_btnClearMethods->hide();
    m_btnClose = iconButton(this, navart::Glyph::Close, QStringLiteral("关闭"), "close");
    // A kind without a settings group has no display switches to set.
    m_btnConfig->setVisible(!kind.settingsGroup.isEmpty());
    m_btnSaveAs->setVisible(kind.drafts || kind.templates);

    // List 0 gets a grid even when the kind names no columns for it, because the code uses the
    // list number as index into m_grids. A second grid exists only when the kind has columns for
    // it, which is what m_grids.size() > 1 tests below.
    for (int list = 0; list < 2; ++list)
        if (!kind.gridOf(list).isEmpty() || list == 0)
            m_grids << new CDocumentGrid(kind.gridOf(list), this);
    // Cells, the number and the memo take what their columns hold; the paid
    // amount takes a figure to the cent.
    for (int list = 0; list < m_grids.size(); ++list)
        for (const doc::GridColumn& c : kind.gridOf(list))
            if (c.editable)
                m_grids[list]->setCellRule(c.field, m_session->figureDecimals(list, c.field),
                                           m_session->lineTextWidth(list, c.field));
    // A width of 0 or less sets no limit, and the 60 characters from above stay.
    if (const int width = m_session->textWidth(QStringLiteral("bianhao")); width > 0)
        m_number->setMaxLength(width);
    limitLength(m_memo, m_session->textWidth(QStringLiteral("beizhu")));
    m_paid->setValidator(new NumberTextValidator(money::kAmountDecimals, m_paid));

    auto* head = new QGridLayout;
    head->addWidget(m_title, 0, 0, 1, 2);
    head->addWidget(m_stamp, 0, 4);
    head->addWidget(m_btnPrev, 0, 6);
    head->addWidget(m_btnNext, 0, 7);
    head->addWidget(m_btnLocate, 0, 8);
    head->addWidget(m_btnClose, 0, 9, Qt::AlignRight);
    // A kind without a partner starts with its warehouse: sending warehouse,
    // handler, receiving warehouse.
    const bool warehouseFirst = !behaviour.hasPartner() && behaviour.hasWarehouse();
    // Labels and fields must be swapped by the same test, or a caption would stand beside the
    // wrong entry. With a partner, row 1 reads partner, handler, warehouse and row 2 ends with the
    // second warehouse. Without one, row 1 reads warehouse, handler, second warehouse, and the
    // hidden partner takes the place in row 2.
    QLabel* first = warehouseFirst ? m_warehouseLabel : m_partnerLabel;
    QLabel* third = warehouseFirst ? m_warehouse2Label : m_warehouseLabel;
    QLabel* second = warehouseFirst ? m_partnerLabel : m_warehouse2Label;
    head->addWidget(first, 1, 0);
    head->addLayout(fieldBox(warehouseFirst ? m_warehouse : m_partner), 1, 1);
    head->addWidget(new QLabel(QStringLiteral("经手人:"), this), 1, 2);
    head->addLayout(fieldBox(m_handler), 1, 3);
    head->addWidget(third, 1, 4);
    head->addLayout(fieldBox(warehouseFirst ? m_warehouse2 : m_warehouse), 1, 5);
    m_dateLabel = new QLabel(QStringLiteral("录单日期:"), this);
    head->addWidget(m_dateLabel, 1, 7);
    head->addWidget(m_date, 1, 8);
    head->addWidget(m_storeLabel, 2, 0);
    head->addLayout(fieldBox(m_store), 2, 1);
    head->addWidget(m_memberLabel, 2, 2);
    head->addLayout(fieldBox(m_member), 2, 3);
    head->addWidget(second, 2, 4);
    head->addLayout(fieldBox(warehouseFirst ? m_partner : m_warehouse2), 2, 5);
    head->addWidget(m_payMethodLabel, 2, 6);
    head->addWidget(m_payMethod, 2, 7);
    head->addWidget(m_btnClearMethods, 2, 8);
    head->addWidget(m_searchLabel, 3, 0);
    head->addLayout(fieldBox(m_search), 3, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("录单人:"), this), 3, 7);
    head->addWidget(m_clerk, 3, 8);
    head->addWidget(m_hint, 4, 0, 1, 4);
    // The four small buttons side by side, left of the date and number column.
    auto* tools = new QHBoxLayout;
    tools->addStretch();
    for (QPushButton* b : {m_btnAdd, m_btnClear, m_btnSum, m_btnConfig})
        tools->addWidget(b);
    head->addLayout(tools, 4, 4, 1, 3);
    // Kept as a member because derived constructors run after this layout is finished.
    m_rowButtons = tools;  // a kind's own small buttons join them (placeBesideRowButtons)
    head->addWidget(new QLabel(QStringLiteral("单据编号:"), this), 5, 7);
    head->addWidget(m_number, 5, 8);
    auto* money = new QHBoxLayout;
    money->addWidget(m_payableLabel);
    money->addWidget(m_payable);
    money->addWidget(m_paidLabel);
    money->addWidget(m_paid);
    money->addStretch();
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addWidget(new QLabel(QStringLiteral("备注"), this));
    m_buttonRow->addWidget(m_memo, 1);
    for (QPushButton* b : {m_btnOk, m_btnSaveAs, m_btnDiscard, m_btnHelp})
        m_buttonRow->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(head);
    // Two grids: each has its own row buttons and shows its totals as
    // captions beside them, not in a totals row; the second grid has its own
    // product entry above it.
    if (m_grids.size() > 1) {
        // These two stay null in a kind with one grid, so code that touches them tests them first.
        m_btnAdd2 = iconButton(this, navart::Glyph::AddRow, m_btnAdd->toolTip(), "addRow2");
        m_btnClear2 = iconButton(this, navart::Glyph::ClearRow, m_btnClear->toolTip(), "clearRow2");
        m_btnSum->hide();
        head->addLayout(totalsCaptions(0), 3, 4, 1, 3);
    }
    for (int list = 0; list < m_grids.size(); ++list) {
        if (list == 1) {
            auto* entry = new QHBoxLayout;
            entry->addWidget(m_search2Label);
            entry->addLayout(fieldBox(m_search2), 1);
            entry->addStretch(1);
            entry->addLayout(totalsCaptions(1));
            entry->addWidget(m_btnAdd2);
            entry->addWidget(m_btnClear2);
            v->addLayout(entry);
        }
        if (m_grids.size() > 1)
            m_grids[list]->totals()->hide();
        v->addWidget(m_grids[list], 1);
    }
    v->addLayout(money);
    v->addLayout(m_buttonRow);

    // Header fields the kind does not take stay out of sight.
    m_partnerLabel->setVisible(behaviour.hasPartner());
    m_partner->setVisible(behaviour.hasPartner());
    m_warehouseLabel->setVisible(behaviour.hasWarehouse());
    m_warehouse->setVisible(behaviour.hasWarehouse());
    m_storeLabel->setVisible(behaviour.hasStore());
    m_store->setVisible(behaviour.hasStore());
    m_warehouse2Label->setVisible(behaviour.hasWarehouse2());
    m_warehouse2->setVisible(behaviour.hasWarehouse2());
    m_search2Label->setVisible(m_grids.size() > 1);
    m_search2->setVisible(m_grids.size() > 1);
    // These start hidden whatever the kind; a derived constructor brings them out through
    // setAmountCaptions, showMemberField or showPayMethodField, which also give them their
    // captions.
    for (QWidget* w : {static_cast<QWidget*>(m_memberLabel), static_cast<QWidget*>(m_member),
                       static_cast<QWidget*>(m_payMethodLabel), static_cast<QWidget*>(m_payMethod),
                       static_cast<QWidget*>(m_payableLabel), static_cast<QWidget*>(m_payable),
                       static_cast<QWidget*>(m_paidLabel), static_cast<QWidget*>(m_paid)})
        w->hide();
    // 查询 starts at the first header field the kind has.
    m_active = firstField();
    // Relies on fieldBox having been called for this field: the map would give null for a field
    // without a box.
    m_fieldBoxes.value(fieldOf(m_active))->addWidget(m_btnQuery);
    setTabOrder(fieldOf(m_active), m_btnQuery);

    connect(m_btnOk, &QPushButton::clicked, this, &CDocumentEditor::OnConfirm);
    // Each pair of row buttons acts on its own grid.
    const auto rowButtons = [this](QPushButton* add, QPushButton* clear, int list) {
        connect(add, &QPushButton::clicked, this, [this, list] {
            // The list is noted before the call because OnAddRow and OnClearRow take no argument
            // that would say which grid is meant.
            m_list = list;
            OnAddRow();
        });
        connect(clear, &QPushButton::clicked, this, [this, list] {
            m_list = list;
            OnClearRow();
        });
    };
    rowButtons(m_btnAdd, m_btnClear, 0);
    if (m_btnAdd2)
        rowButtons(m_btnAdd2, m_btnClear2, 1);
    connect(m_btnClose, &QPushButton::clicked, this, &CDocumentEditor::OnCloseFrame);
    connect(m_btnSum, &QPushButton::clicked, this, &CDocumentEditor::OnSumRows);
    connect(m_btnPrev, &QPushButton::clicked, this, &CDocumentEditor::OnPrevDocument);
    connect(m_btnNext, &QPushButton::clicked, this, &CDocumentEditor::OnNextDocument);
    connect(m_btnLocate, &QPushButton::clicked, this, &CDocumentEditor::OnQuickLocate);
    connect(m_btnDiscard, &QPushButton::clicked, this, &CDocumentEditor::OnCloseFrame);
    connect(m_btnQuery, &QPushButton::clicked, this, &CDocumentEditor::OnQuery);
    connect(m_btnConfig, &QPushButton::clicked, this, &CDocumentEditor::OnConfigColumns);
    connect(m_btnHelp, &QPushButton::clicked, this, &CDocumentEditor::OnHelpPage);
    connect(m_btnClearMethods, &QPushButton::clicked, this, &CDocumentEditor::OnClearPayMethods);
    // A kind without templates saves a draft at once; the others get a menu. The menu opens
    // upwards: its top left corner is set its own height above the button, so a menu 50 pixels
    // high starts at -50 and ends at the button's upper edge.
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
    // textEdited reports typing only. With textChanged, the setText in refreshGrid and writeForm
    // would count as an amount typed by the user.
    connect(m_paid, &QLineEdit::textEdited, this, [this](const QString& text) { m_session->typePaid(text); });
    for (int list = 0; list < m_grids.size(); ++list) {
        QTableWidget* g = m_grids[list]->lines();
        connect(g, &QTableWidget::cellChanged, this, [this, list](int row, int column) { onCellChanged(list, row, column); });
        connect(g, &QTableWidget::cellDoubleClicked, this, [this, list](int row, int column) { OnDblClickGrid(row, column, list); });
        // Remembers the grid last worked in, so that focus() with Field::Lines returns to that
        // one.
        connect(g, &QTableWidget::currentCellChanged, this, [this, list] { m_list = list; });
    }
    // The filter's callbacks compare the object with the fields, so one filter serves them all.
    // Enter in a product entry searches the list it belongs to: m_search stands for list 0 and
    // m_search2 for list 1.
    auto* filter = new FieldFilter(
        this,
        [this](QObject* o) {
            if (o != m_search && o != m_search2)
                return;
            if (m_session->isReadOnly())
                prompt::warning(doc::msg::kPostedReadOnly);
            else
                SearchProduct(o == m_search ? 0 : 1);
            // Selected after a search and after the read-only warning alike, so the next product
            // typed or scanned replaces the old text.
            static_cast<QLineEdit*>(o)->selectAll();
        },
        [this](QObject* o) {
            if (o == m_paid)
                m_session->touchPaid();
            activateField(o);
        },
        [this](QObject* o) { activateField(o); });
    // Enter in the note adds no line break, as Enter anywhere on the form
    // outside the product entry does nothing.
    for (QWidget* w : std::initializer_list<QWidget*>{m_partner, m_handler, m_warehouse, m_warehouse2, m_store, m_member,
                                                      m_number, m_search, m_search2, m_paid, m_memo})
        w->installEventFilter(filter);

    // A document that is not there closes its window without asking.
    m_session->closeRequested = [this] { QMetaObject::invokeMethod(this, &CDocumentEditor::OnCloseFrame, Qt::QueuedConnection); };
    // The callbacks are set in the constructor because open(), called later from OnInitialUpdate,
    // may already need them. They capture this, which holds as the editor owns the session.
    m_session->focusField = [this](doc::Field f) { focus(f); };
    m_session->openBooksDialog = [this] { runKaizhangDlg(this); };
    m_session->showBanner = [this](const QString& mode) {
        // While the screen is being built it is no window yet: the banner
        // belongs to the window in front, over which it stands and to which
        // the keyboard goes back when it closes.
        CDanjuTishiDlg dlg(isVisible() ? this : ownerWindow());
        dlg.m_strKind = mode;
        dlg.DoModal();
    };
    m_session->showCompletion = [this](const QString& text) {
        CDanjuWanchengDlg::showAfterPosting(m_session->kind().name, text, this);
    };
}

CDocumentEditor::~CDocumentEditor() = default;

// Registers the field as a place where 查询 can stand. Each field gets its box once; a second call
// would replace the entry in the map and leave the first box out of reach of setActiveField.
QHBoxLayout* CDocumentEditor::fieldBox(QLineEdit* field)
{
    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(field, 1);
    m_fieldBoxes.insert(field, box);
    return box;
}

// The partner comes before the warehouse, and the handler is the last resort because its field is
// shown for each kind. A stock transfer, having no partner, starts at its sending warehouse.
CDocumentEditor::Active CDocumentEditor::firstField() const
{
    const doc::KindBehaviour& b = m_session->behaviour();
    return b.hasPartner() ? Active::Partner : b.hasWarehouse() ? Active::Warehouse : Active::Handler;
}

QLineEdit* CDocumentEditor::fieldOf(Active a) const
{
    switch (a) {
    case Active::Partner: return m_partner;
    case Active::Handler: return m_handler;
    case Active::Warehouse: return m_warehouse;
    case Active::Warehouse2: return m_warehouse2;
    case Active::Store: return m_store;
    case Active::Search: return m_search;
    case Active::Search2: return m_search2;
    }
    // Reached only by a value outside the enumeration; callers then still get a field and not
    // null.
    return m_search;
}

// The field must own a box from fieldBox. The second product entry has one only when there are two
// grids; with a single grid it is hidden and cannot take the focus that would lead here. The
// button is shown without looking at the mode, so a caller that may be in a mode without editing
// has to run UpdateButtonsForMode afterwards.
void CDocumentEditor::setActiveField(Active a)
{
    m_active = a;
    // 查询 stands beside the field it serves, and Tab goes from the field to it.
    for (QHBoxLayout* box : std::as_const(m_fieldBoxes))
        box->removeWidget(m_btnQuery);
    m_fieldBoxes.value(fieldOf(a))->addWidget(m_btnQuery);
    setTabOrder(fieldOf(a), m_btnQuery);
    m_btnQuery->show();
}

void CDocumentEditor::activateField(QObject* field)
{
    // The same modes that UpdateButtonsForMode treats as editable. Without this test, clicking a
    // field of a posted document would bring 查询 back. Fields missing from the list below, such as
    // the number or the memo, leave the button where it stands.
    const QString mode = m_session->m_strMode;
    if (mode != doc::kModeNew && mode != doc::kModeDraft && mode != doc::kModeTemplate && !m_session->rewrites())
        return;
    for (Active a : {Active::Partner, Active::Handler, Active::Warehouse, Active::Warehouse2, Active::Store, Active::Search,
                     Active::Search2})
        if (field == fieldOf(a))
            setActiveField(a);
}

// Called once for each list of a document with two grids. The value labels go into maps keyed by
// list, and refreshGrid fills them; with one grid the maps stay empty and the totals row does the
// work.
QHBoxLayout* CDocumentEditor::totalsCaptions(int list)
{
    auto* box = new QHBoxLayout;
    const auto total = [this, box](const QString& caption) {
        box->addWidget(new QLabel(caption, this));
        auto* value = new QLabel(QStringLiteral("0"), this);
        QPalette orangeRed = value->palette();
        orangeRed.setColor(QPalette::WindowText, QColor(226, 57, 1));
        value->setPalette(orangeRed);
        value->setMinimumWidth(60);
        box->addWidget(value);
        return value;
    };
    m_quantityTotal.insert(list, total(QStringLiteral("合计数量:")));
    m_amountTotal.insert(list, total(QStringLiteral("合计金额:")));
    return box;
}

void CDocumentEditor::setSearchLabels(const QString& first, const QString& second)
{
    m_searchLabel->setText(first);
    m_search2Label->setText(second);
}

void CDocumentEditor::setLabels(const QString& partnerLabel, const QString& warehouseLabel, const QString& hint)
{
    m_partnerLabel->setText(partnerLabel);
    m_warehouseLabel->setText(warehouseLabel);
    m_hint->setText(hint);
}

void CDocumentEditor::setWarehouse2Label(const QString& label) { m_warehouse2Label->setText(label); }


QString CDocumentEditor::lineHint(const QString& noun)
{
    return QStringLiteral("***小提示,选中列表数据,对") + noun + QStringLiteral("数量,单价进行修改,并可按\"Delete\"键删除");
}

void CDocumentEditor::setAmountCaptions(const QString& booked, const QString& settled)
{
    m_payableLabel->setText(booked);
    m_paidLabel->setText(settled);
    m_payableLabel->show();
    m_payable->show();
    // A kind with one amount (an order) names no settled one.
    m_paidLabel->setVisible(!settled.isEmpty());
    m_paid->setVisible(!settled.isEmpty());
}

void CDocumentEditor::setDateLabel(const QString& label) { m_dateLabel->setText(label); }

void CDocumentEditor::showMemberField(const QString& label)
{
    m_memberLabel->setText(label);
    m_memberLabel->show();
    m_member->show();
}

void CDocumentEditor::showPayMethodField(const QString& label)
{
    m_payMethodLabel->setText(label);
    m_payMethodLabel->show();
    m_payMethod->show();
    m_btnClearMethods->show();
}

void CDocumentEditor::fillPayMethods()
{
    // The account's methods in the order they were added; the document's own stays typed.
    const QString current = m_session->head().payMethod;
    // clear() empties the typed text of an editable box and addItems may select the first method,
    // so the document's own method is put back last. That also keeps a method visible that is no
    // longer in the account's list.
    m_payMethod->clear();
    m_payMethod->addItems(paymethods::list(m_session->conn()));
    m_payMethod->setCurrentText(current);
}

void CDocumentEditor::OnClearPayMethods()
{
    // Anything other than Yes leaves both the list and the document's method alone.
    if (paymethods::clearAll(m_session->conn()) != paymethods::Cleared::Yes)
        return;
    // The header changes before the refill, because fillPayMethods puts back whatever method the
    // header holds.
    m_session->head().payMethod = schema::defaults::cashPayment();
    fillPayMethods();
}

// The button lands directly right of 确定, so the one added last stands nearest: adding A and then B
// gives 确定, B, A. With whileEditable it follows the editable modes; without it the caller must
// manage the enabled state itself, as is done for the order button.
void CDocumentEditor::addButton(QPushButton* button, bool whileEditable)
{
    if (whileEditable)
        m_editButtons << button;
    button->setParent(this);
    m_buttonRow->insertWidget(m_buttonRow->indexOf(m_btnOk) + 1, button);
}

void CDocumentEditor::placeBesideRowButtons(QPushButton* button)
{
    button->setParent(this);
    m_rowButtons->addWidget(button);
}

// Added without the editable flag because UpdateButtonsForMode enables it by importsOrders
// instead.
void CDocumentEditor::addOrderButton(const QString& caption, const QString& pickerKind)
{
    m_btnOrder = new QPushButton(caption, this);
    m_orderPicker = {pickerKind, {}};
    connect(m_btnOrder, &QPushButton::clicked, this, &CDocumentEditor::OnImportOrder);
    addButton(m_btnOrder);
}

void CDocumentEditor::OnImportOrder()
{
    if (!m_session->importsOrders())
        return;
    // Done before the pick because writeForm below rewrites each header field; entries not yet in
    // the session would be wiped out.
    readForm();
    const QStringList ids = pick(m_orderPicker, QString(), QString(), QStringLiteral("0"));
    if (ids.isEmpty())
        return;
    // The pick list names the order by its header's key.
    const QString number = m_session->conn().Scalar(Sql("SELECT bianhao FROM dian.dingdan WHERE ddid=:id AND userid=:userid")
                                                        .bind("id", ids.first().toLongLong())).toString();
    // Only the first picked order is taken. If loading fails the form keeps what was typed, and
    // the buttons are refreshed in both cases.
    if (m_session->LoadOrderLines(number))
        writeForm();
    UpdateButtonsForMode();
}

// A kind with one grid gives null for list 1, so callers asking for a second list must test the
// result.
QTableWidget* CDocumentEditor::grid(int list) const { return list < m_grids.size() ? m_grids[list]->lines() : nullptr; }
QTableWidget* CDocumentEditor::totals(int list) const { return list < m_grids.size() ? m_grids[list]->totals() : nullptr; }
int CDocumentEditor::columnOf(const QString& field, int list) const
{
    return list < m_grids.size() ? m_grids[list]->columnOf(field) : -1;
}

// ------------------------------------------------------------------ form <-> session

void CDocumentEditor::readForm()
{
    // Only the header travels here. The payable amount is missing on purpose from the way back:
    // its field is read-only and follows the session. Hidden fields are read too and return the
    // text writeForm gave them, so nothing is lost for a kind that does not show them.
    doc::Header& h = m_session->head();
    h.partner = m_partner->text();
    h.handler = m_handler->text();
    h.warehouse = m_warehouse->text();
    h.warehouse2 = m_warehouse2->text();
    h.store = m_store->text();
    h.member = m_member->text();
    h.payMethod = m_payMethod->currentText();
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
    m_warehouse2->setText(h.warehouse2);
    m_store->setText(h.store);
    m_member->setText(h.member);
    m_payMethod->setCurrentText(h.payMethod);
    m_clerk->setText(h.clerk);
    m_number->setText(h.number);
    // A date edit cannot be empty, so an invalid date shows today, and the next readForm then
    // makes today the document's date.
    m_date->setDate(h.date.isValid() ? h.date : QDate::currentDate());
    m_memo->setPlainText(h.memo);
    m_payable->setText(h.payable);
    // Written even after the user has typed an amount, because the whole header is replaced here;
    // refreshGrid is the one that spares a typed amount.
    m_paid->setText(h.paid);
    refreshGrid();
}

void CDocumentEditor::refreshGrid()
{
    for (int list = 0; list < m_grids.size(); ++list) {
        m_grids[list]->fill(*m_session, list);
        // Null in a document with one grid, whose totals stand in the grid's own totals row.
        if (QLabel* q = quantityTotal(list)) {
            q->setText(doc::numberText(m_session->totalQuantity(list)));
            amountTotal(list)->setText(doc::numberText(m_session->totalAmount(list)));
        }
    }
    m_payable->setText(m_session->head().payable);
    // Until the user enters a paid amount, the field follows the session's figure as lines change.
    // Once it is touched, a change of lines must not overwrite it.
    if (!m_session->m_bPaidTouched)
        m_paid->setText(m_session->head().paid);
}

void CDocumentEditor::applyColumnSettings()
{
    for (const DisplayColumn& c : kDisplayColumns) {
        // An option that is off hides its column, in both grids where there are two. The options
        // come from the session, so LoadSettings has to run before this when they were changed.
        const bool hide = !m_session->option(c.option);
        for (CDocumentGrid* g : std::as_const(m_grids))
            g->setFieldHidden(c.field, hide);
    }
}

void CDocumentEditor::focus(doc::Field f)
{
    switch (f) {
    case doc::Field::Partner: takeFocus(m_partner); break;
    case doc::Field::Handler: takeFocus(m_handler); break;
    case doc::Field::Number: takeFocus(m_number); break;
    case doc::Field::Warehouse: takeFocus(m_warehouse); break;
    case doc::Field::Warehouse2: takeFocus(m_warehouse2); break;
    case doc::Field::Store: takeFocus(m_store); break;
    case doc::Field::Member: takeFocus(m_member); break;
    case doc::Field::PayMethod: takeFocus(m_payMethod); break;
    case doc::Field::Search: takeFocus(m_search); break;
    case doc::Field::Paid: takeFocus(m_paid); break;
    // Goes to the grid last worked in, not necessarily the first.
    case doc::Field::Lines: takeFocus(m_grids[m_list]->lines()); break;
    case doc::Field::None: break;
    }
}

// Gives a field the keyboard without pulling its window to the front. A screen outside a frame, or
// in the active one, gets the focus at once. Otherwise the field is remembered in m_pendingFocus
// and served when its frame becomes active.
void CDocumentEditor::takeFocus(QWidget* w)
{
    QMdiSubWindow* frame = nullptr;
    // Climbs the parents to the nearest frame; the loop ends with null when the screen stands in
    // no frame.
    for (QWidget* p = parentWidget(); p && !frame; p = p->parentWidget())
        frame = qobject_cast<QMdiSubWindow*>(p);
    // A focus change inside a frame in the back activates that frame.
    if (!frame || !frame->mdiArea() || frame->mdiArea()->activeSubWindow() == frame) {
        // Drops an older request, which would otherwise steal the focus at the next activation.
        m_pendingFocus = nullptr;
        w->setFocus();
        return;
    }
    m_pendingFocus = w;
    // One connection serves all later calls, since the handler reads m_pendingFocus when it fires.
    // If the partner is asked for and then the store while the frame is in the back, only the
    // store gets the focus.
    if (m_watchingFrame)
        return;
    m_watchingFrame = true;
    connect(frame, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates now) {
        // The signal also comes for minimising, maximising and deactivation; only a change to
        // active with a request waiting matters.
        if (!(now & Qt::WindowActive) || !m_pendingFocus)
            return;
        // After the frame has put back the focus it remembers.
        QTimer::singleShot(0, this, [this] {
            // Tested again because a direct takeFocus may have cleared the request between the
            // activation and this call.
            if (m_pendingFocus)
                m_pendingFocus->setFocus();
            m_pendingFocus = nullptr;
        });
    });
}

// ------------------------------------------------------------------ opening and modes

void CDocumentEditor::OnInitialUpdate()
{
    // open() comes first since it decides the mode and fills the header and lines that the steps
    // below show. The payment methods are listed before writeForm sets the document's own, and the
    // buttons come last because they depend on the mode.
    m_session->open();
    if (m_session->behaviour().hasPayMethod())
        fillPayMethods();
    applyColumnSettings();
    writeForm();
    UpdateButtonsForMode();
}

void CDocumentEditor::UpdateButtonsForMode()
{
    const QString mode = m_session->m_strMode;
    const bool view = mode == doc::kModeView, hong = mode == doc::kModeReversed, draft = mode == doc::kModeDraft;
    // A stored order stays editable; its number does not change.
    const bool rewrite = m_session->rewrites();
    // Four cases allow editing: new, template, draft and a stored document that may be rewritten.
    // Saving as draft or template follows its own rule below: a new document without changes
    // cannot be saved that way until something is modified, a draft can at any time, and a posted
    // one in view mode only if its kind has templates.
    const bool editable = mode == doc::kModeNew || mode == doc::kModeTemplate || draft || rewrite;
    m_stamp->setVisible(hong || draft);
    m_stamp->setText(hong ? QStringLiteral("红冲") : draft ? QStringLiteral("草稿") : QString());
    for (QPushButton* b : {m_btnAdd, m_btnClear, m_btnSum, m_btnAdd2, m_btnClear2})
        if (b)
            b->setEnabled(editable);
    for (QPushButton* b : std::as_const(m_editButtons))
        b->setEnabled(editable);
    // Stepping and locating start from a shown posted document, so a new entry or a draft cannot
    // be left through them.
    for (QPushButton* b : {m_btnPrev, m_btnNext, m_btnLocate})
        b->setEnabled(view);
    m_btnOk->setText(m_session->isReadOnly() ? QStringLiteral("打印") : QStringLiteral("确定"));
    // A shown posted document may become a template, never a draft.
    m_btnSaveAs->setEnabled((view && m_session->kind().templates) || draft || (editable && m_session->m_bModified));
    // setActiveField shows this button regardless of the mode, so this line has the last word on
    // it.
    m_btnQuery->setVisible(editable);
    // Stricter than the other fields: a stored document under rewriting keeps its number, which
    // identifies it.
    m_number->setEnabled(editable && !rewrite);
    if (m_btnOrder)
        m_btnOrder->setEnabled(m_session->importsOrders());
    m_payMethod->setEnabled(editable);
    m_btnClearMethods->setEnabled(editable);
    for (CDocumentGrid* g : std::as_const(m_grids))
        g->setEditable(editable);
}

// ------------------------------------------------------------------ actions

void CDocumentEditor::showNewDocument()
{
    // A cleared form starts again at the first header field, with empty
    // product (or account) entries.
    m_search->clear();
    // Both product entries belong to the form and not to the session, so writeForm would leave
    // their old text standing.
    m_search2->clear();
    writeForm();
    const Active first = firstField();
    setActiveField(first);
    takeFocus(fieldOf(first));
}

void CDocumentEditor::OnConfirm()
{
    // The session tests the right: printing a shown document needs less than posting.
    readForm();
    // True means the document is finished and the form starts afresh. On false the entries stay
    // for correction, and the buttons are refreshed because the mode may differ either way.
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
    // Cancelling the name saves nothing; the form was already copied to the session, which does no
    // harm as it holds the same entries.
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    if (m_session->SaveAsTemplate(dlg.m_strName))
        showNewDocument();
    UpdateButtonsForMode();
}

void CDocumentEditor::OnPrevDocument()
{
    // At the first document, or when the move fails, false leaves the shown one in place.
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
    // The dialog starts from the number of the open document, so a neighbouring number needs only
    // a small edit.
    dlg.m_strNumber = m_session->m_strOpenNumber;
    if (dlg.DoModal() == QDialog::Accepted && m_session->OnQuickLocate(dlg.m_strNumber))
        writeForm();
}

void CDocumentEditor::OnConfigColumns()
{
    // The switches are the account's settings: changing them is operating the kind.
    const doc::DocKind& kind = m_session->kind();
    if (!rights::check(kind.configRight(), rights::Operate))
        return;
    CFuzhuDlg dlg(kind.settingsGroup, kind.configRight(), this);
    // The result is ignored and the settings are read again in any case, so the columns match what
    // is stored however the dialog was closed.
    dlg.exec();
    m_session->LoadSettings();
    applyColumnSettings();
    UpdateButtonsForMode();
}

void CDocumentEditor::OnHelpPage()
{
    const QString group = m_session->kind().settingsGroup;
    openConfiguredPage(QStringLiteral("web/help_") + group, QStringLiteral("http://www.tavrin.com/help/%1.html").arg(group));
}

// Inside a frame the frame has to be closed, not the widget, or an empty frame would stay behind.
// A screen standing alone closes itself and asks through closeEvent.
void CDocumentEditor::OnCloseFrame()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

// True allows the window to go. Nothing is asked while the session holds no unsaved entries.
bool CDocumentEditor::canClose()
{
    // Without this, a header field typed just before closing would not count as unsaved and would
    // vanish without a question.
    readForm();
    if (!m_session->holdsUnsavedEntries())
        return true;
    CXunwenDlg dlg(this);
    dlg.m_strKind = m_session->kind().name;
    dlg.exec();
    switch (dlg.choice()) {
    case CXunwenDlg::GoBack: return false;
    case CXunwenDlg::Discard: return true;
    // Calls the session directly and not the editor's own SaveAsDraft, which would clear the form
    // for a new document although the window is about to close.
    case CXunwenDlg::SaveDraft:
        // A failed save keeps the window open with its entries.
        return m_session->SaveAsDraft();
    }
    // Reached only by a choice outside the enumeration; the window then stays open rather than
    // losing entries.
    return false;
}

void CDocumentEditor::closeEvent(QCloseEvent* e)
{
    // Inside a frame the frame has asked already.
    if (qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Asking again here would show the unsaved prompt twice for one close.
        e->accept();
        return;
    }
    if (!canClose()) {
        e->ignore();
        return;
    }
    // Cleared only once the close is certain; a refused close leaves both values as they were.
    theApp.m_strOpenMode.clear();
    theApp.m_strOpenBianhao.clear();
    e->accept();
}
