/*
 * Adds or edits one product. m_product is the working copy between the widgets and the products
 * functions: toFields writes it into the boxes, fromFields reads them back, and m_filling keeps
 * the price steps quiet meanwhile. DoModal tests the right and shows the record; OnSave has the
 * product checked, then modifies or adds it, and afterAdd runs the follow-up step an add reports.
 * An add with m_strFrom empty leaves the dialog open for the next product.
 */
#include "masterdata/ui/ShangpinDlg.h"

#include "app/OperationLog.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/TextRules.h"
#include "controls/DisplaySwitches.h"
#include "controls/ui/FilteredEdits.h"
#include "controls/ui/FuzhuDlg.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "data/AdoConn.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "documents/ui/DanJinView.h"
#include "masterdata/MasterTexts.h"
#include "masterdata/ui/ScreenButtons.h"
#include "masterdata/ui/LeiDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTimer>
#include <QVBoxLayout>

using namespace mastertexts;

// Starts empty, so afterAdd tests it before the call; until a function is assigned, the opening
// stock step does nothing after the warehouse choice.
std::function<bool(QWidget*, const products::Product&, qint64, const QString&)> CShangpinDlg::openingStockEntry;

CShangpinDlg::CShangpinDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("商品信息"));
    auto* lay = new QVBoxLayout(this);
    // Names and codes take at most 60 bytes; prices are amount boxes.
    enum Kind { Text, Amount, Percent, Plain };
    // The field name serves three ends: object name, key in m_edits and, for Text and Plain boxes,
    // the column whose length limits the input. toFields and fromFields look the boxes up by these
    // names without a test, so a renamed field must change there too.
    auto mk = [&](const QString& field, Kind kind = Text) {
        QLineEdit* e = kind == Text ? new CLimitEdit60(this) : kind == Amount ? new CJineEdit(this) : new QLineEdit(this);
        if (kind == Percent)
            digitsOnly(e);
        e->setObjectName(field);
        if (kind == Text || kind == Plain)
            limitToColumn(e, QStringLiteral("shangpin"), field);
        m_edits.insert(field, e);
        return e;
    };
    auto* basic = new QGroupBox(QStringLiteral("基本信息"), this);
    auto* f1 = new QFormLayout(basic);
    f1->addRow(QStringLiteral("商品名称"), mk("spming"));
    auto* catRow = new QHBoxLayout;
    QLineEdit* quan = mk("quan", Plain);
    // Typing is blocked, so the user can change the category only through the picker.
    quan->setReadOnly(true);
    quan->installEventFilter(this);  // a click on the box chooses the category too
    catRow->addWidget(quan);
    auto* pick = new QPushButton(QStringLiteral("查询"), this);
    pick->setAutoDefault(false);
    catRow->addWidget(pick);
    f1->addRow(QStringLiteral("商品类别"), catRow);
    f1->addRow(QStringLiteral("拼音码"), mk("pinyin", Plain));
    m_danwei = new QComboBox(this);
    m_danwei->setEditable(true);
    limitToColumn(m_danwei->lineEdit(), QStringLiteral("shangpin"), QStringLiteral("danwei"));
    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(m_danwei);
    auto* clearUnit = new QPushButton(QStringLiteral("清空"), this);
    clearUnit->setAutoDefault(false);
    unitRow->addWidget(clearUnit);
    f1->addRow(QStringLiteral("计量单位"), unitRow);
    f1->addRow(QStringLiteral("产  地"), mk("chandi"));
    f1->addRow(QStringLiteral("成交价 (元)"), mk("chengjiao", Amount));
    m_round = new QCheckBox(QStringLiteral("四舍五入"), this);
    f1->addRow(QString(), m_round);
    lay->addWidget(basic);

    m_settings = new QPushButton(QStringLiteral("设置辅助信息"), this);
    m_settings->setAutoDefault(false);
    lay->addWidget(m_settings);

    auto* aux = new QGroupBox(QStringLiteral("辅助信息"), this);
    auto* optional = new QFormLayout(aux);
    auto* pricing = new QGroupBox(QStringLiteral("定价信息"), aux);
    auto* prices = new QFormLayout(pricing);
    QFormLayout* into = optional;
    // Adds a row to whichever form `into` points at and records form and widget under the column
    // name, which lets showOptionalFields hide the row later.
    auto option = [&](const QString& column, const QString& caption, QWidget* field) {
        into->addRow(caption, field);
        m_optionRows.insert(column, {into, field});
    };
    option(QStringLiteral("bianma"), QStringLiteral("商品编码"), mk("bianma"));
    option(QStringLiteral("huohao"), QStringLiteral("货号"), mk("huohao"));
    m_fguige = new QComboBox(this);
    m_fguige->setEditable(true);
    limitToColumn(m_fguige->lineEdit(), QStringLiteral("shangpin"), QStringLiteral("fguige"));
    // The list and 清空 on one line, the hint under the list.
    auto* auxBox = new QWidget(this);
    auto* auxColumn = new QVBoxLayout(auxBox);
    auxColumn->setContentsMargins(0, 0, 0, 0);
    auto* auxRow = new QHBoxLayout;
    auxRow->addWidget(m_fguige, 1);
    auto* clearAux = new QPushButton(QStringLiteral("清空"), this);
    clearAux->setAutoDefault(false);
    auxRow->addWidget(clearAux);
    auxColumn->addLayout(auxRow);
    m_auxHint = new QLabel(QStringLiteral("通常标注商品颜色"), this);
    m_auxHint->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    auxColumn->addWidget(m_auxHint);
    // The container is registered, not the combo box, so hiding this row also takes away 清空 and
    // the hint.
    option(QStringLiteral("fguige"), QStringLiteral("辅助类别"), auxBox);
    option(QStringLiteral("guige"), QStringLiteral("规格"), mk("guige"));
    optional->addRow(pricing);
    // From here on the option rows go into the pricing box.
    into = prices;
    option(QStringLiteral("linshou"), QStringLiteral("零售价 (元)"), mk("linshou", Amount));
    option(QStringLiteral("zhekou"), QStringLiteral("折扣 (%)"), mk("zhekou", Percent));
    option(QStringLiteral("huiyuanjia"), QStringLiteral("会员价 (元)"), mk("huiyuanjia", Amount));
    option(QStringLiteral("pifajia"), QStringLiteral("批发价 (元)"), mk("pifajia", Amount));
    lay->addWidget(aux);

    auto* bottom = new QHBoxLayout;
    m_copy = new QCheckBox(QStringLiteral("复制新增"), this);
    bottom->addWidget(m_copy);
    bottom->addStretch();
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    auto* help = new QPushButton(QStringLiteral("帮助"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    for (QPushButton* b : {save, help, cancel}) {
        // No button of this dialog is auto-default, so QDialog does not pick one as the default
        // for Enter; keyPressEvent decides what Enter does.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    connect(help, &QPushButton::clicked, this, [] { openHelpPage(QStringLiteral("shangpin")); });
    lay->addLayout(bottom);

    connect(save, &QPushButton::clicked, this, &CShangpinDlg::OnSave);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pick, &QPushButton::clicked, this, &CShangpinDlg::OnPickCategory);
    connect(clearUnit, &QPushButton::clicked, this, &CShangpinDlg::OnClearDanwei);
    connect(clearAux, &QPushButton::clicked, this, &CShangpinDlg::OnClearFguige);
    connect(m_settings, &QPushButton::clicked, this, [this] {
        CFuzhuDlg dlg(QStringLiteral("shangpin"), kFnProducts, this);
        if (dlg.exec() == QDialog::Accepted) {
            // The typed texts must be in m_product first, because showOptionalFields ends by
            // writing m_product over the boxes.
            fromFields();
            showOptionalFields();
        }
    });
    // Price arithmetic: a change by the user (typing, or an amount box
    // completing its text as it loses the focus) runs a handler; filling the
    // boxes from the record does not.
    auto onChanged = [this](const char* field, const std::function<void()>& step) {
        connect(m_edits.value(QLatin1String(field)), &QLineEdit::textChanged, this, [this, step] {
            // toFields below sets m_filling, so the boxes it rewrites return here at once. Without
            // the test a step that changes another price would start that price's step as well.
            if (m_filling)
                return;
            fromFields();
            step();
            toFields();
        });
    };
    onChanged("chengjiao", [this] { m_product.prices.chengjiaoTyped(); });
    onChanged("linshou", [this] { m_product.prices.linshouTyped(); });
    onChanged("zhekou", [this] { m_product.prices.zhekouTyped(); });
    // A member or wholesale price above the deal price is pointed out while
    // it is typed; the save caps it.
    auto warnAbove = [this](const char* field, QString (ProductPrices::*warning)() const) {
        QLineEdit* e = m_edits.value(QLatin1String(field));
        // textEdited comes only from input by the user, so neither a loaded record nor the price
        // steps bring up the message.
        connect(e, &QLineEdit::textEdited, this, [this, e, warning] {
            fromFields();
            // Puts the deal price now in its box into chengjiaoRaw before the warning is asked
            // for.
            m_product.prices.chengjiaoRaw = m_product.prices.chengjiao;
            if (const QString w = (m_product.prices.*warning)(); !w.isEmpty()) {
                prompt::warning(w, kHint);
                e->setFocus();
            }
        });
    };
    warnAbove("huiyuanjia", &ProductPrices::memberWarning);
    warnAbove("pifajia", &ProductPrices::wholesaleWarning);
    // clicked, unlike toggled, is not emitted by the setChecked in toFields, so only a tick by the
    // user runs the rounding.
    connect(m_round, &QCheckBox::clicked, this, [this](bool ticked) {
        fromFields();
        m_product.prices.roundClicked(ticked);
        toFields();
    });
    // Each edit of the name rebuilds the code and replaces one typed by hand. A name set by
    // toFields does not, so a stored pinyin survives the loading of its record.
    connect(m_edits.value("spming"), &QLineEdit::textEdited, this, [this](const QString& name) {
        m_edits.value("pinyin")->setText(textrules::pinyinInitials(name));
    });
}

// Gives null for a name that mk() never registered.
QLineEdit* CShangpinDlg::edit(const QString& field) const { return m_edits.value(field); }

int CShangpinDlg::DoModal()
{
    if (!rights::check(kFnProducts, rights::Operate))
        return QDialog::Rejected;
    CAdoConn conn;
    // The load serves here only as a test that the row still exists; its result is not kept. For
    // "edit" the caller must therefore have filled m_product, spid included, before the call.
    if (m_strMode == QLatin1String("edit") && !products::load(conn, m_product.spid)) {
        prompt::plain(kRecordMissing, kHint);
        return QDialog::Rejected;
    }
    m_copy->setChecked(m_bFromCopy);
    // The lists come before the texts: refilling a combo box can change its edit text, and
    // toFields then puts the product's own unit and auxiliary category back.
    loadLists();
    toFields();
    showOptionalFields();
    return exec();
}

// Applies the display switches to the optional rows and ends with toFields. Boxes typed into since
// the last fromFields would lose their text, so a caller must read them first.
void CShangpinDlg::showOptionalFields()
{
    const bool adding = m_strMode == QLatin1String("add");
    m_settings->setEnabled(adding);
    m_copy->setVisible(adding);
    // Adding offers the groups the store switched on, without the hint.
    m_auxHint->setVisible(!adding);
    QList<DisplaySwitch> switches;
    if (adding) {
        CAdoConn conn;
        QString error;
        if (!displayswitches::load(conn, QStringLiteral("shangpin"), &switches, &error))
            prompt::warning(error, kError);
    }
    for (const auto& [ming, column] : kProductOptions) {
        // Editing shows every field; adding shows the groups switched on.
        bool on = !adding;
        // While adding, a group with no entry among the switches stays hidden. While editing, the
        // list is empty and `on` keeps its true.
        for (const DisplaySwitch& sw : switches)
            if (sw.ming == ming)
                on = sw.on;
        // Every column in kProductOptions needs a row made by option() in the constructor, as the
        // form found here is used without a test.
        const auto [form, field] = m_optionRows.value(column);
        form->setRowVisible(field, on);
        // A hidden code, specification or auxiliary category is saved empty;
        // a hidden item number or price keeps its text.
        if (!on && column == QLatin1String("bianma"))
            m_product.bianma.clear();
        else if (!on && column == QLatin1String("guige"))
            m_product.guige.clear();
        else if (!on && column == QLatin1String("fguige"))
            m_product.fguige.clear();
    }
    toFields();
}

bool CShangpinDlg::eventFilter(QObject* watched, QEvent* e)
{
    // The picker is started from the event loop, after the mouse press has been fully handled,
    // instead of running a modal dialog inside the event filter.
    if (watched == m_edits.value("quan") && e->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        QTimer::singleShot(0, this, &CShangpinDlg::OnPickCategory);
    return QDialog::eventFilter(watched, e);
}

// Reads the units and auxiliary categories again. The edit texts may change on the way, so each
// caller runs toFields afterwards.
void CShangpinDlg::loadLists()
{
    CAdoConn conn;
    // The former value is put back at the end instead of false, so a call made during another
    // filling does not end that one early.
    const bool wasFilling = m_filling;
    m_filling = true;
    m_danwei->clear();
    m_danwei->addItems(products::units(conn));
    m_fguige->clear();
    m_fguige->addItems(products::auxiliaryCategories(conn));
    m_filling = wasFilling;
}

void CShangpinDlg::toFields()
{
    const products::Product& p = m_product;
    const QList<QPair<const char*, QString>> values = {
        {"spming", p.spming},   {"quan", p.quan},     {"pinyin", p.pinyin},   {"chandi", p.chandi},
        {"bianma", p.bianma},   {"huohao", p.huohao}, {"guige", p.guige},     {"linshou", p.prices.linshou},
        {"zhekou", p.prices.zhekou}, {"chengjiao", p.prices.chengjiao}, {"huiyuanjia", p.prices.huiyuanjia},
        {"pifajia", p.prices.pifajia}};
    const bool wasFilling = m_filling;
    m_filling = true;
    for (const auto& v : values) {
        QLineEdit* e = m_edits.value(QLatin1String(v.first));
        // An equal text is left alone because setText moves the cursor to the end, which would
        // disturb typing in the middle of a price.
        if (e->text() != v.second)
            e->setText(v.second);
    }
    m_danwei->setEditText(p.danwei);
    m_fguige->setEditText(p.fguige);
    m_round->setChecked(p.prices.round);
    m_filling = wasFilling;
}

// Reads every text back but not the tick of m_round, which reaches m_product through the clicked
// handler and roundClicked. The key spid has no box and stays as it is.
void CShangpinDlg::fromFields()
{
    products::Product& p = m_product;
    auto t = [&](const char* f) { return m_edits.value(QLatin1String(f))->text(); };
    p.spming = t("spming");
    p.quan = t("quan");
    p.pinyin = t("pinyin");
    p.chandi = t("chandi");
    p.bianma = t("bianma");
    p.huohao = t("huohao");
    p.guige = t("guige");
    p.prices.linshou = t("linshou");
    p.prices.zhekou = t("zhekou");
    p.prices.chengjiao = t("chengjiao");
    p.prices.huiyuanjia = t("huiyuanjia");
    p.prices.pifajia = t("pifajia");
    p.danwei = m_danwei->currentText();
    p.fguige = m_fguige->currentText();
}

void CShangpinDlg::OnPickCategory()
{
    if (!rights::check(kFnCategories, rights::View))
        return;
    if (const auto quan = CLeiDlg::choose(this)) {
        // Takes in what was typed before only the category is replaced; otherwise toFields would
        // restore the older texts of all other boxes. A picker left without a choice skips all
        // this.
        fromFields();
        m_product.quan = *quan;
        toFields();
    }
}

void CShangpinDlg::OnClearFguige()
{
    if (!prompt::yes(kAskClearFguige, kAsk))
        return;
    CAdoConn conn;
    // The box is emptied only when the stored list was cleared. m_product keeps its old text until
    // the next fromFields, which OnSave runs first.
    if (products::clearAuxiliaryCategories(conn)) {
        m_fguige->clear();
        m_fguige->setEditText(QString());
    }
}

void CShangpinDlg::OnClearDanwei()
{
    if (!prompt::yes(kAskClearDanwei, kAsk))
        return;
    CAdoConn conn;
    // A failed clear leaves both the list and the typed unit in place.
    if (products::clearUnits(conn)) {
        m_danwei->clear();
        m_danwei->setEditText(QString());
    }
}

void CShangpinDlg::OnSave()
{
    fromFields();
    CAdoConn conn;
    const bool adding = m_strMode == QLatin1String("add");
    const products::Refusal r = products::checkSave(conn, m_product, adding);
    if (!r.text.isEmpty()) {
        prompt::warning(r.text, kHint);
        switch (r.field) {
        // The focus moves after the message has closed, to the box the refusal names; None leaves
        // it where it was.
        case products::Field::Name: m_edits.value("spming")->setFocus(); break;
        case products::Field::Category: m_edits.value("quan")->setFocus(); break;
        case products::Field::Unit: m_danwei->setFocus(); break;
        case products::Field::Deal: m_edits.value("chengjiao")->setFocus(); break;
        case products::Field::Code: m_edits.value("bianma")->setFocus(); break;
        case products::Field::None: break;
        }
        // Refreshes the choices after a refusal; toFields then restores the unit and auxiliary
        // texts that the refill may have changed.
        loadLists();
        toFields();
        return;
    }
    if (!adding) {
        // A failed change leaves the dialog open with the typed values.
        if (products::modify(conn, m_product))
            accept();
        return;
    }
    products::Added added;
    if (!products::add(conn, m_product, m_strFrom == QLatin1String("bDlg"), &added))
        return;  // the typed fields stay
    // Must run before the form is cleared below, because the follow-up steps still read the name,
    // code and category of the saved product from m_product.
    afterAdd(added);
    // A dialog opened from elsewhere closes after one product, and onAdded is not called for it.
    if (!m_strFrom.isEmpty()) {
        accept();
        return;
    }
    if (onAdded)
        onAdded();
    // Without 复制新增 only the category is carried over. With it all fields stay: after a product
    // with a deal price of 12.50 the next form shows 12.50 again, otherwise the price of a new
    // Product.
    if (!m_copy->isChecked()) {
        const QString quan = m_product.quan;
        m_product = products::Product{};
        m_product.quan = quan;
    }
    // A copied product must not keep the key of the one it was copied from.
    m_product.spid = 0;
    loadLists();
    toFields();
    // The next product of the series is typed from its name on.
    m_edits.value("spming")->setFocus();
}

// Asks only when there is a choice: with a count of 0 or 1 the name from soleWarehouseName is
// returned at once, with 3 the picker opens. An empty optional means that the picker was left,
// which differs from an empty name.
std::optional<QString> CShangpinDlg::chooseWarehouse()
{
    CAdoConn conn;
    int count = 0;
    const QString sole = products::soleWarehouseName(conn, &count);
    if (count <= 1)
        return sole;
    const auto w = pickWarehouse(this);
    return w ? std::optional<QString>(w->name) : std::nullopt;
}

void CShangpinDlg::afterAdd(const products::Added& added)
{
    // A step that is left ends the chain: nothing more is written or logged.
    if (added.followUp == products::FollowUp::OpeningStock) {
        const std::optional<QString> warehouse = chooseWarehouse();
        // The order of the tests matters: a left picker or an unset entry function stops before
        // the call, and the log is written only when the entry reports true.
        if (warehouse && openingStockEntry && openingStockEntry(this, m_product, added.qckcid, *warehouse))
            operationlog::write(kLogOpeningStock);
    } else if (added.followUp == products::FollowUp::QuickPurchase) {
        const std::optional<QString> warehouse = chooseWarehouse();
        if (!warehouse) {
            // As when the quick purchase itself is left: the product's empty stock row.
            CAdoConn conn;
            doc::addEmptyStock(conn, added.spid, QString());
            return;
        }
        CKuaisuJinhuoDlg dlg(this);
        // The dialog gets the key as text and the descriptive fields from m_product, which still
        // holds the product just added.
        dlg.m_strSpid = QString::number(added.spid);
        dlg.m_strProductName = m_product.spming;
        dlg.m_strCode = m_product.bianma;
        dlg.m_strCategory = m_product.quan;
        dlg.m_strAuxCategory = m_product.fguige;
        dlg.m_strOrigin = m_product.chandi;
        dlg.m_strWarehouse = *warehouse;
        dlg.DoModal();
    }
}

void CShangpinDlg::keyPressEvent(QKeyEvent* e)
{
    // Arrows and Enter move between fields; Esc does not close the dialog.
    switch (e->key()) {
    // Returns without calling QDialog, whose own handling of Esc would reject the dialog.
    case Qt::Key_Escape: return;
    case Qt::Key_Up: focusNextPrevChild(false); return;
    case Qt::Key_Down: focusNextPrevChild(true); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A check box is a QAbstractButton too, so Enter toggles it, while in a text box Enter
        // moves on to the next field.
        if (auto* b = qobject_cast<QAbstractButton*>(focusWidget()))
            b->click();
        else
            focusNextPrevChild(true);
        return;
    default: QDialog::keyPressEvent(e);
    }
}
