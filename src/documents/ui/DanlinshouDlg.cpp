/*
 * Builds and drives the counter dialog for retail sales and returns; the figures, the mode and the
 * payment rules live in m_counter, and the widgets mirror them. The constructor takes the open
 * request and builds the controls, OnInitDialog opens the document and fills them, and DoModal
 * shows the result. Input goes to the counter first, and refreshPanel or refreshLines then writes
 * back what the counter made of it. readForm and writeForm carry the header fields between the
 * widgets and the counter's head.
 */
#include "documents/ui/DanlinshouDlg.h"
#include "app/MirlApp.h"
#include "controls/ui/FilteredEdits.h"
#include "controls/ui/IconButton.h"
#include "documents/PayMethods.h"
#include "documents/retail/RetailTexts.h"
#include "documents/ui/DocumentDialogs.h"
#include "documents/ui/DocumentGrid.h"
#include "documents/ui/EditorParts.h"
#include "documents/Messages.h"
#include "masterdata/ui/KaizhangDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

using namespace docedit;

namespace {
QString checkoutCaption(bool sale) { return sale ? QStringLiteral("结账开票(F3)") : QStringLiteral("付款开票(F3)"); }

QPushButton* button(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Enter never presses a button of the counter.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}
}

CDanlinshouDlg::CDanlinshouDlg(QWidget* parent) : CDanlinshouDlg(*doc::kindByName(retail::msg::kTitle), parent) {}

// Takes the request and builds the controls but opens no document. The kind decides between sale
// and return, and m_counter must exist before buildLayout, which asks it for titles, widths and
// grid columns.
CDanlinshouDlg::CDanlinshouDlg(const doc::DocKind& kind, QWidget* parent) : QDialog(parent), m_counter(kind)
{
    setObjectName(kind.screen);
    setWindowTitle(kind.title());
    // The request is the dialog's own from here on.
    m_strMode = theApp.m_strOpenMode;
    // Copied before the clearing below, because OnInitDialog opens the document from these members
    // and theApp no longer has them by then.
    m_strBianhao = theApp.m_strOpenBianhao;
    theApp.m_strOpenMode.clear();
    theApp.m_strOpenBianhao.clear();
    buildLayout();
}

CDanlinshouDlg::~CDanlinshouDlg()
{
    // When the flag is set this dialog filters the events of the whole application, which lives on
    // after the dialog.
    if (m_filterInstalled)
        qApp->removeEventFilter(this);
}

// Creates the widgets, lays them out, and connects them last, so that setting them up does not run
// the handlers. The counter's hooks are also set here, which puts them in place before
// OnInitDialog opens a document.
void CDanlinshouDlg::buildLayout()
{
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(252, 242, 235));
    setPalette(back);
    setAutoFillBackground(true);

    auto edit = [this](const char* name, int maxLength = 60) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(maxLength);
        return e;
    };
    // What the return calls otherwise: the goods come in, the money goes out.
    const bool sale = m_counter.takesCards();
    m_title = new QLabel(m_counter.session().kind().title(), this);
    m_title->setObjectName(QStringLiteral("title"));
    setLook(m_title, kHei, 18, QColor(0, 0, 255));
    m_entry = edit("entry");
    m_entry->setToolTip(sale ? QStringLiteral("此处输入商品名、编码、规格或货号按回车键继续..")
                             : QStringLiteral("此处输入商品名或编码按回车键继续.."));
    // The sale's entry shows its hint in light grey and 宋体 until it is
    // first clicked or typed into; the return's has no hint and is 黑体 throughout.
    setLook(m_entry, sale ? kSong : kHei, 16, QColor(158, 48, 1));
    if (sale) {
        greyHint(m_entry, doc::msg::kProductHint);
    } else {
        // With no hint to clear away, the return's entry counts as active from the start.
        m_entryActive = true;
    }
    m_received = new CShuliangEdit(this);
    m_received->setObjectName(QStringLiteral("received"));
    m_received->setToolTip(sale ? QStringLiteral("此处输入实收金额按回车键继续..") : QStringLiteral("此处输入实付金额按回车键继续.."));
    setLook(m_received, kHei, 16, QColor(158, 48, 1));
    m_tendered = new CShuliangEdit(this);
    m_tendered->setObjectName(QStringLiteral("tendered"));
    setLook(m_tendered, kSong, 28, QColor(158, 48, 1));
    m_cardHint = new QLabel(retail::msg::kCardHint, this);
    m_cardHint->setObjectName(QStringLiteral("cardHint"));
    setLook(m_cardHint, kSong, 14, QColor(209, 55, 3));
    m_store = edit("store");
    m_handler = edit("handler");
    m_warehouse = edit("warehouse");
    m_member = edit("member");
    for (QLineEdit* e : {m_store, m_handler, m_warehouse, m_member})
        setLook(e, kSong, 14);
    m_clerk = edit("clerk");
    m_clerk->setReadOnly(true);
    m_number = edit("number");
    // The number may be as long as its column allows: a width of 20 gives 20, while a width of 0
    // keeps the 60 set by edit().
    if (const int width = m_counter.session().textWidth(QStringLiteral("bianhao")); width > 0)
        m_number->setMaxLength(width);
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("note"));
    // The smaller of the two limits holds: a column width of 100 allows 100, a width of 500 still
    // only 150.
    limitLength(m_note, qMin(150, m_counter.session().textWidth(QStringLiteral("beizhu"))));
    m_date = new QDateEdit(this);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_payMethod = new QComboBox(this);
    m_payMethod->setObjectName(QStringLiteral("payMethod"));
    // Editable, so a method outside the list can be typed. The connection to lineEdit() further
    // down depends on this, as a combo box that is not editable has no line edit.
    m_payMethod->setEditable(true);
    m_roundOff = new QCheckBox(QStringLiteral("抹零"), this);
    m_roundOff->setObjectName(QStringLiteral("roundOff"));
    auto value = [this](const char* name, const QString& family, int points, const QColor& colour = QColor()) {
        auto* l = new QLabel(QStringLiteral("0"), this);
        l->setObjectName(QLatin1String(name));
        setLook(l, family, points, colour);
        return l;
    };
    m_totalQty = value("totalQuantity", kHei, 12);
    m_receivable = value("receivable", kHei, 12);
    m_totalDiscount = value("totalDiscount", kHei, 12);
    m_receivedShow = value("receivedShow", kSong, 28, QColor(0, 77, 162));
    m_change = value("change", kSong, 28, QColor(0, 106, 0));
    // A return's refund onto the card of the sale it takes back.
    m_cardRefund = new QLabel(this);
    m_cardRefund->setObjectName(QStringLiteral("cardRefund"));
    setLook(m_cardRefund, kSong, 12, QColor(209, 55, 3));
    // Stays hidden until refreshPanel gets a refund text from the counter.
    m_cardRefund->hide();
    m_stamp = makeStamp(this);
    m_stamp->hide();

    m_btnCheckout = button(this, checkoutCaption(sale), "checkout");
    m_btnCard = button(this, QStringLiteral("充值卡(F6)"), "card");
    m_btnDrawer = button(this, QStringLiteral("开钱箱(F5)"), "drawer");
    m_btnClearMethods = button(this, QStringLiteral("清空"), "clearMethods");
    m_btnReceipt = button(this, QStringLiteral("小票设置"), "receiptSettings");
    m_btnConfig = button(this, QStringLiteral("配置"), "config");
    m_btnHelp = button(this, QStringLiteral("帮助"), "help");
    m_btnQuery = button(this, QStringLiteral("查询"), "query");
    m_btnPrev = button(this, QStringLiteral("上一张"), "prev");
    m_btnNext = button(this, QStringLiteral("下一张"), "next");
    m_btnLocate = button(this, QStringLiteral("快速定位"), "locate");
    m_btnAdd = iconButton(this, navart::Glyph::AddRow, QStringLiteral("点此添加行"), "addRow");
    m_btnClear = iconButton(this, navart::Glyph::ClearRow, QStringLiteral("点此删除行内容"), "clearRow");
    m_btnSum = iconButton(this, navart::Glyph::Sum, QStringLiteral("点此合计"), "sumRows");

    m_grid = new CDocumentGrid(m_counter.session().kind().grid, this);
    QFont cellFace(kHei);
    cellFace.setPointSize(12);
    m_grid->setEditorFont(cellFace);
    // Decimals and text width come from the session for each editable column, so the cell editor
    // keeps to the same limits as the line it writes to.
    for (const doc::GridColumn& c : m_counter.session().kind().grid)
        if (c.editable)
            m_grid->setCellRule(c.field, m_counter.session().figureDecimals(0, c.field), m_counter.session().lineTextWidth(0, c.field));
    // A line's figure opens as on every grid, unless the sale is only shown or a switch keeps it.
    m_grid->setEditRefusal([this](int row, int column) {
        // The returned text is the reason for refusing, and an empty one lets the cell open. Rows
        // without a filled line give no reason; for the others a document that is only shown is
        // reported before any switch on the column.
        const QList<doc::Line>& lines = m_counter.lines();
        if (row >= lines.size() || !lines[row].isFilled())
            return QString();
        if (QString shown = m_counter.readOnlyText(); !shown.isEmpty())
            return shown;
        return m_counter.editRefusal(m_grid->fieldAt(column));
    });

    // Top: title, entry, amount received, browsing; then the hint and the row buttons.
    auto* top = m_top = new QGridLayout;
    top->addWidget(m_title, 0, 0);
    top->addWidget(m_entry, 0, 1, 1, 3);
    top->addWidget(new QLabel(sale ? QStringLiteral("实收金额(F8):") : QStringLiteral("实付金额(F8):"), this), 0, 4);
    top->addWidget(m_received, 0, 5);
    top->addWidget(m_stamp, 0, 6);
    auto* browse = new QHBoxLayout;
    browse->addWidget(m_btnPrev);
    browse->addWidget(m_btnNext);
    browse->addWidget(m_btnLocate);
    top->addLayout(browse, 0, 7, 1, 2);
    top->addWidget(m_cardHint, 1, 1, 1, 3);
    auto* rows = new QHBoxLayout;
    rows->addWidget(m_btnAdd);
    rows->addWidget(m_btnClear);
    rows->addWidget(m_btnSum);
    top->addLayout(rows, 1, 5);
    top->addWidget(new QLabel(QStringLiteral("录单日期:"), this), 1, 7);
    top->addWidget(m_date, 1, 8);
    top->addWidget(new QLabel(QStringLiteral("录单人:"), this), 2, 7);
    top->addWidget(m_clerk, 2, 8);
    top->addWidget(new QLabel(QStringLiteral("单据编号:"), this), 3, 7);
    top->addWidget(m_number, 3, 8);
    // Spare width goes to the columns under the entry, not to the amount or the browsing buttons.
    top->setColumnStretch(1, 2);

    // The header fields below the grid, 查询 beside the one it serves.
    auto* fields = new QGridLayout;
    // A field takes two grid columns, the label at col and its box at col + 1, which is why the
    // callers pass 0 and 2. The box is remembered under its edit so that 查询 can be put beside that
    // field.
    auto field = [this, fields](const QString& label, QLineEdit* e, int row, int col) {
        fields->addWidget(new QLabel(label, this), row, col);
        auto* box = new QHBoxLayout;
        box->addWidget(e, 1);
        m_boxes.insert(e, box);
        fields->addLayout(box, row, col + 1);
    };
    field(QStringLiteral("销售门店:"), m_store, 0, 0);
    field(QStringLiteral("经手人:"), m_handler, 0, 2);
    field(sale ? QStringLiteral("发货仓库:") : QStringLiteral("收货仓库:"), m_warehouse, 1, 0);
    field(QStringLiteral("会员(F2):"), m_member, 1, 2);
    auto* head = new QGroupBox(this);
    head->setLayout(fields);
    auto* noteBox = new QGroupBox(QStringLiteral("备注"), this);
    auto* noteLayout = new QVBoxLayout(noteBox);
    noteLayout->addWidget(m_note);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(head, 5);
    bottom->addWidget(noteBox, 2);

    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(m_grid, 1);
    left->addLayout(bottom);

    // The money panel.
    auto* panel = new QGridLayout;
    // The next free panel row. The helpers below capture it by reference and advance it, so the
    // order of the calls is the order on screen; a row with several widgets must advance it only
    // with its last one.
    int r = 0;
    auto line = [&](const QString& label, QWidget* w) {
        panel->addWidget(new QLabel(label, this), r, 0);
        panel->addWidget(w, r++, 1, 1, 2);
    };
    // The four rules of dashes part the totals, the amount, the tendered money and the change.
    auto rule = [&] {
        auto* l = new QLabel(QString(73, QLatin1Char('-')), this);
        l->setObjectName(QStringLiteral("rule"));
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);  // cut at the panel's edge, never widening it
        panel->addWidget(l, r++, 0, 1, 3);
    };
    line(QStringLiteral("合计数量:"), m_totalQty);
    line(sale ? QStringLiteral("应收金额:") : QStringLiteral("应付金额:"), m_receivable);
    line(QStringLiteral("总 折 扣:"), m_totalDiscount);
    rule();
    line(sale ? QStringLiteral("实收金额:") : QStringLiteral("实付金额:"), m_receivedShow);
    rule();
    // Leaves r as it is, so that the 抹零 box lands in the same row, in column 2.
    panel->addWidget(new QLabel(sale ? QStringLiteral("收款金额(F12):") : QStringLiteral("付款金额(F12):"), this), r, 0, 1, 2);
    panel->addWidget(m_roundOff, r++, 2);
    panel->addWidget(m_tendered, r++, 0, 1, 3);
    rule();
    line(QStringLiteral("找零:"), m_change);
    rule();
    panel->addWidget(m_cardRefund, r++, 0, 1, 3);
    panel->addWidget(new QLabel(QStringLiteral("交易方式:"), this), r, 0);
    panel->addWidget(m_payMethod, r, 1);
    panel->addWidget(m_btnClearMethods, r++, 2);
    panel->addWidget(m_btnCheckout, r, 0, 1, 2);
    panel->addWidget(m_btnCard, r++, 2);
    auto* tools = new QHBoxLayout;
    for (QPushButton* b : {m_btnDrawer, m_btnReceipt, m_btnConfig, m_btnHelp})
        tools->addWidget(b);
    panel->addLayout(tools, r++, 0, 1, 3);
    // r is now one past the last row used; stretching that empty row pushes the panel's contents
    // to the top.
    panel->setRowStretch(r, 1);

    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 3);
    all->addLayout(panel, 1);

    connect(m_btnQuery, &QPushButton::clicked, this, &CDanlinshouDlg::OnQuery);
    connect(m_btnAdd, &QPushButton::clicked, this, &CDanlinshouDlg::OnAddRow);
    connect(m_btnClear, &QPushButton::clicked, this, &CDanlinshouDlg::OnClearRow);
    connect(m_btnSum, &QPushButton::clicked, this, &CDanlinshouDlg::OnSumRows);
    connect(m_btnConfig, &QPushButton::clicked, this, &CDanlinshouDlg::OnConfigColumns);
    connect(m_btnClearMethods, &QPushButton::clicked, this, &CDanlinshouDlg::OnClearPayMethods);
    connect(m_btnHelp, &QPushButton::clicked, this, &CDanlinshouDlg::OnHelpPage);
    connect(m_btnReceipt, &QPushButton::clicked, this, &CDanlinshouDlg::OnReceiptSettings);
    connect(m_btnCheckout, &QPushButton::clicked, this, &CDanlinshouDlg::OnConfirm);
    connect(m_btnDrawer, &QPushButton::clicked, this, &CDanlinshouDlg::OnOpenCashDrawer);
    connect(m_btnCard, &QPushButton::clicked, this, &CDanlinshouDlg::OnCard);
    connect(m_btnPrev, &QPushButton::clicked, this, &CDanlinshouDlg::OnPrevDocument);
    connect(m_btnNext, &QPushButton::clicked, this, &CDanlinshouDlg::OnNextDocument);
    connect(m_btnLocate, &QPushButton::clicked, this, &CDanlinshouDlg::OnQuickLocate);
    // clicked comes from the user alone. With toggled, the setChecked call in writeForm would run
    // OnRoundOff while a document is merely being shown.
    connect(m_roundOff, &QCheckBox::clicked, this, &CDanlinshouDlg::OnRoundOff);
    // textEdited is not sent for setText, so refreshPanel can write the tendered amount back
    // without starting this handler again.
    connect(m_tendered, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_counter.setTendered(text);
        refreshPanel();
    });
    // A method picked, or typed and left, is the sale's at once.
    connect(m_payMethod, &QComboBox::textActivated, this, &CDanlinshouDlg::OnPayMethodChosen);
    // editingFinished comes on Enter and also when the focus leaves, so the same method may be
    // passed on more than once.
    connect(m_payMethod->lineEdit(), &QLineEdit::editingFinished, this, &CDanlinshouDlg::OnPayMethodChosen);
    connect(m_grid->lines(), &QTableWidget::cellDoubleClicked, this, &CDanlinshouDlg::OnDblClickGrid);
    connect(m_grid->lines(), &QTableWidget::cellChanged, this, [this](int row, int column) {
        // Filling the table changes cells as well; without the isFilling test those writes would
        // come back as user edits. Rows past the lines, or not filled, have nothing to edit.
        if (m_grid->isFilling() || row >= m_counter.lines().size() || !m_counter.lines()[row].isFilled())
            return;
        const QTableWidgetItem* item = m_grid->lines()->item(row, column);
        // The counter decides what becomes of the text. The redraw is queued, so the table is not
        // refilled from inside its own change signal.
        m_counter.editCell(row, m_grid->fieldAt(column), item ? item->text() : QString());
        // The refused value goes back as the line has it.
        QMetaObject::invokeMethod(this, [this] { refreshLines(); }, Qt::QueuedConnection);
    });
    for (QWidget* w : {m_entry, m_received, m_tendered, m_store, m_handler, m_warehouse, m_member})
        w->installEventFilter(this);
    // A header field clicked or tabbed into in a new sale is the one 查询 serves.
    auto* fieldFilter = new FieldFilter(
        this, nullptr, [this](QObject* o) { activateField(o); }, [this](QObject* o) { activateField(o); });
    // These four now have two filters. Qt calls the one installed last first, so fieldFilter sees
    // an event before the dialog does.
    for (QWidget* w : {m_store, m_handler, m_warehouse, m_member})
        w->installEventFilter(fieldFilter);

    // The hooks let the counter and its session reach the user interface without knowing the
    // dialog. They capture this, which holds because m_counter is a member and does not outlive
    // it.
    m_counter.printReceipt = [this] { return PrintReceipt(); };
    auto& s = m_counter.session();
    s.focusField = [this](doc::Field f) { focusField(f); };
    // Books not opened yet: the refusal, then the open-the-books dialog, as on every document screen.
    s.openBooksDialog = [this] { runKaizhangDlg(this); };
    s.showBanner = [this](const QString& mode) {
        CDanjuTishiDlg dlg(this);
        dlg.m_strKind = mode;
        dlg.DoModal();
    };
}

// Returns false when the counter cannot open the requested document, and nothing is filled in
// then. The steps after the opening read the opened document: the method list takes its payment
// method, and the buttons follow its mode.
bool CDanlinshouDlg::OnInitDialog()
{
    if (!m_counter.open(m_strMode, m_strBianhao))
        return false;
    fillPayMethods();
    applyColumnSettings();
    writeForm();
    // The member field is the first target of 查询, though the button itself starts hidden.
    setQueryField(Query::Member);
    m_btnQuery->hide();
    UpdateButtonsForMode();
    return true;
}

// Does not call OnInitDialog itself; it only sizes the window, sets the focus and runs the dialog.
int CDanlinshouDlg::DoModal()
{
    // The counter fills the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        // Uses the area left free by the taskbar, less 10 in height: 1920 x 1040 gives a window of
        // 1920 x 1030.
        setGeometry(r.x(), r.y(), r.width(), r.height() - 10);
    }
    m_entry->setFocus();
    return exec();
}

QTableWidget* CDanlinshouDlg::grid() const { return m_grid->lines(); }
int CDanlinshouDlg::columnOf(const QString& field) const { return m_grid->columnOf(field); }

// ------------------------------------------------------------------ form

void CDanlinshouDlg::fillPayMethods()
{
    // Refilling a cleared box selects its first entry, so the document's own method is set again
    // afterwards. As the box is editable, this also works for a method that is not in the list.
    const QString current = m_counter.head().payMethod;
    m_payMethod->clear();
    m_payMethod->addItems(paymethods::list(m_counter.session().conn()));
    m_payMethod->setCurrentText(current);
}

void CDanlinshouDlg::applyColumnSettings()
{
    // An option switched on shows its column, hence the negation for setFieldHidden.
    for (const DisplayColumn& c : kDisplayColumns)
        m_grid->setFieldHidden(c.field, !m_counter.option(c.option));
}

void CDanlinshouDlg::readForm()
{
    // h refers to the counter's own head, so the assignments take effect at once. The payment
    // method is the exception and goes through choosePayMethod, because changing it can affect a
    // card payment. The amounts are not read here; the tendered money reaches the counter as it is
    // typed.
    doc::Header& h = m_counter.head();
    h.store = m_store->text();
    h.handler = m_handler->text();
    h.warehouse = m_warehouse->text();
    h.member = m_member->text();
    // A method other than the card's takes a card payment off.
    m_counter.choosePayMethod(m_payMethod->currentText());
    h.number = m_number->text();
    h.date = m_date->date();
    h.memo = m_note->toPlainText();
}

void CDanlinshouDlg::writeForm()
{
    const doc::Header& h = m_counter.head();
    m_store->setText(h.store);
    m_handler->setText(h.handler);
    m_warehouse->setText(h.warehouse);
    m_member->setText(h.member);
    m_payMethod->setCurrentText(h.payMethod);
    m_clerk->setText(h.clerk);
    m_number->setText(h.number);
    // A head without a valid date shows today, and the next readForm then stores that day in the
    // head.
    m_date->setDate(h.date.isValid() ? h.date : QDate::currentDate());
    m_note->setPlainText(h.memo);
    m_roundOff->setChecked(m_counter.roundOff());
    // Comes last and also brings the money panel up to date, through refreshPanel.
    refreshLines();
}

void CDanlinshouDlg::refreshLines()
{
    m_grid->fill(m_counter.session(), 0);
    refreshPanel();
}

// Takes every figure from the counter and calculates nothing here, so it can be called after any
// change. It leaves the grid alone, which makes it enough while an amount is being typed.
void CDanlinshouDlg::refreshPanel()
{
    m_totalQty->setText(m_counter.totalQuantity());
    m_receivable->setText(m_counter.receivable());
    m_totalDiscount->setText(m_counter.totalDiscount());
    m_receivedShow->setText(m_counter.received());
    m_received->setText(m_counter.receivedEntry());
    // Written only when different, because setText moves the cursor to the end: someone inserting
    // a digit in the middle of 150 would otherwise lose the place after each key.
    if (m_tendered->text() != m_counter.tendered())
        m_tendered->setText(m_counter.tendered());
    m_change->setText(m_counter.change());
    const QString refund = m_counter.cardRefundLine();
    m_cardRefund->setText(refund);
    m_cardRefund->setVisible(!refund.isEmpty());
    // The method as the sale has it: a card payment taken off shows cash at once.
    if (m_payMethod->currentText() != m_counter.head().payMethod)
        m_payMethod->setCurrentText(m_counter.head().payMethod);
}

void CDanlinshouDlg::OnPayMethodChosen()
{
    // Leaving the box also ends up here while an existing document is shown, and its method must
    // not change then.
    if (m_counter.mode() != doc::kModeNew)
        return;
    m_counter.choosePayMethod(m_payMethod->currentText());
    refreshPanel();
}

// Lets the session send the user to a field by its meaning. Paid leads to the tendered amount, not
// to the received one, and fields without a case here leave the focus where it is.
void CDanlinshouDlg::focusField(doc::Field f)
{
    switch (f) {
    case doc::Field::Store: m_store->setFocus(); break;
    case doc::Field::Handler: m_handler->setFocus(); break;
    case doc::Field::Warehouse: m_warehouse->setFocus(); break;
    case doc::Field::Number: m_number->setFocus(); break;
    case doc::Field::PayMethod: m_payMethod->setFocus(); break;
    case doc::Field::Member: m_member->setFocus(); break;
    case doc::Field::Paid: m_tendered->setFocus(); break;
    case doc::Field::Search: m_entry->setFocus(); break;
    case doc::Field::Lines: m_grid->lines()->setFocus(); break;
    default: break;
    }
}

void CDanlinshouDlg::UpdateButtonsForMode()
{
    // The buttons depend on the mode alone and are worked out afresh on each call, so this has to
    // run again whenever the mode changes.
    const QString mode = m_counter.mode();
    const bool fresh = mode == doc::kModeNew;
    m_stamp->setVisible(mode == doc::kModeReversed || mode == doc::kModeUnsettled);
    // The text is set in other modes too, where the stamp is hidden and it does not show.
    m_stamp->setText(mode == doc::kModeReversed ? QStringLiteral("红冲") : QStringLiteral("未结存"));
    m_store->setReadOnly(fresh && !m_counter.option(retail::msg::kEditStore));
    m_number->setEnabled(fresh);
    // Needs both a new document and a kind that takes cards, so it stays off for returns.
    m_btnCard->setEnabled(fresh && m_counter.takesCards());
    for (QPushButton* b : {m_btnAdd, m_btnClear, m_btnSum})
        b->setEnabled(fresh);
    // Browsing works in the plain view mode only; new, reversed and unsettled documents have these
    // buttons disabled.
    for (QPushButton* b : {m_btnPrev, m_btnNext, m_btnLocate})
        b->setEnabled(mode == doc::kModeView);
    // The same button checks out a new document and prints a shown one, and its caption follows
    // the mode.
    m_btnCheckout->setText(fresh ? checkoutCaption(m_counter.takesCards()) : QStringLiteral("打印(F3)"));
    if (!fresh)
        m_btnQuery->hide();
}

