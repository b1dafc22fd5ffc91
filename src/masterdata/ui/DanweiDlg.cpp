/*
 * Edits one partner or customer record. The constructor builds the line edits from two field
 * tables and keeps them in m_edits under their column names, by which fill and gathered move a
 * Partner into the form and out again. The caller sets the kind, the mode and, for an edit, the
 * id, then calls DoModal, which tests and loads before it shows the form. OnOK saves what was
 * gathered and leaves the rest to recorddialog::finishSave.
 */
#include "masterdata/ui/DanweiDlg.h"
#include "data/Money.h"

#include "controls/TextRules.h"
#include "controls/ui/FilteredEdits.h"
#include "data/AdoConn.h"
#include "masterdata/Books.h"
#include "masterdata/PartnerTexts.h"
#include "masterdata/ui/RecordDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace partnertexts;

namespace {
// The column name is both the key in m_edits and the database column that limits the input; kind
// picks the type of edit in the constructor.
struct Field {
    const char* column;
    const char* caption;
    enum Kind { Text, Digits, Plain, Amount } kind;
};
// The order here is the order of the form's rows. A column added here gets its edit by itself, but
// also needs an entry in fill and in gathered, or it is neither shown nor saved.
const Field kContact[] = {{"danwei", "名称", Field::Text},     {"pinyin", "拼音码", Field::Text},
                          {"tel", "电话", Field::Digits},      {"dizhi", "地址", Field::Text},
                          {"lianxiren", "联系人", Field::Text}, {"fax", "传真", Field::Digits},
                          {"kaihu", "开户行", Field::Text},    {"zhanghao", "帐号", Field::Text},
                          {"youbian", "邮编", Field::Plain},   {"youjian", "邮件", Field::Plain},
                          {"shuihao", "税号", Field::Text}};
const Field kAmounts[] = {{"yshou", "应收款", Field::Amount},
                          {"yshoud", "应收款到账", Field::Amount},
                          {"yfu", "应付款", Field::Amount},
                          {"yfud", "应付款到账", Field::Amount}};

// Two decimals throughout: 12.5 becomes "12.50", and a zero amount shows as "0.00", not as an
// empty field.
QString amountText(double v) { return QString::number(v, 'f', 2); }
}  // namespace

CDanweiDlg::CDanweiDlg(QWidget* parent) : QDialog(parent)
{
    auto* lay = new QVBoxLayout(this);
    m_title = recorddialog::title(QString(), this);
    lay->addWidget(m_title);
    // Registers each edit under its column name, so it has to run for all fields before the
    // connections and fill below look them up.
    auto make = [this](const Field& f) -> QLineEdit* {
        QLineEdit* e = nullptr;
        switch (f.kind) {
        case Field::Text: e = new CLimitEdit60(this); break;
        case Field::Amount: e = new CJineEdit(this); break;
        default:
            e = new QLineEdit(this);
            if (f.kind == Field::Digits)
                digitsOnly(e);
        }
        limitToColumn(e, QStringLiteral("danwei"), QString::fromLatin1(f.column));
        m_edits.insert(QString::fromLatin1(f.column), e);
        return e;
    };
    auto* contact = new QGroupBox(QStringLiteral("联系信息"), this);
    auto* cf = new QFormLayout(contact);
    for (const Field& f : kContact)
        cf->addRow(QString::fromUtf8(f.caption) + QLatin1Char(':'), make(f));
    lay->addWidget(contact);
    auto* money = new QGroupBox(QStringLiteral("往来款项"), this);
    auto* mf = new QFormLayout(money);
    for (const Field& f : kAmounts)
        mf->addRow(QString::fromUtf8(f.caption) + QLatin1Char(':'), make(f));
    lay->addWidget(money);
    auto* note = new QGroupBox(QStringLiteral("备注"), this);
    auto* nl = new QVBoxLayout(note);
    m_beizhu = new QPlainTextEdit(this);
    limitToColumn(m_beizhu, QStringLiteral("danwei"), QStringLiteral("beizhu"));
    // Tab moves on to the next control instead of putting a tab character into the note.
    m_beizhu->setTabChangesFocus(true);
    nl->addWidget(m_beizhu);
    lay->addWidget(note);
    recorddialog::addSaveCancel(this, lay, [this] { OnOK(); });

    // Typing a name makes its initials code; the user may overwrite it.
    connect(edit("danwei"), &QLineEdit::textEdited, this,
            [this](const QString& name) { edit("pinyin")->setText(textrules::pinyinInitials(name)); });
    // The amount booked is usually settled in full: the second field follows.
    connect(edit("yshou"), &QLineEdit::textEdited, edit("yshoud"), &QLineEdit::setText);
    // textEdited comes from the user's typing only. Typing 100 into yfu puts 100 into yfud; yfud
    // can then be changed to 80, which stays until yfu is typed in again.
    connect(edit("yfu"), &QLineEdit::textEdited, edit("yfud"), &QLineEdit::setText);
    fill(Partner());
}

// Returns Rejected without showing the form when the right is missing or the row to edit cannot be
// loaded. Calling exec() directly would pass over these tests, the loading and the locking of the
// amounts.
int CDanweiDlg::DoModal()
{
    setWindowTitle(m_strKind);
    m_title->setText(m_strKind);
    const bool editing = m_strMode == QLatin1String("edit");
    CAdoConn conn;
    if (!partners::mayOpen(conn, m_strKind, editing ? m_strId.toLongLong() : 0))
        return QDialog::Rejected;
    // Only an edit asks for the state of the books. For an add this stays false, so the amounts of
    // the record's own side can be typed even after the opening.
    bool booksOpen = false;
    if (editing) {
        const auto p = partners::load(conn, m_strId.toLongLong());
        if (!p)
            return QDialog::Rejected;
        fill(*p);
        bool known = false;
        booksOpen = books::areOpen(conn, &known);
    }
    SetBalanceFieldsReadOnly(booksOpen);
    return exec();
}

// With the books closed, a customer can type yshou and yshoud, any other kind yfu and yfud; with
// the books open all four are locked. Each call sets all four edits either way, so nothing remains
// from an earlier state.
void CDanweiDlg::SetBalanceFieldsReadOnly(bool booksOpen)
{
    const bool customer = m_strKind == kKindCustomer;
    for (const char* c : {"yshou", "yshoud"})
        edit(QString::fromLatin1(c))->setReadOnly(booksOpen || !customer);
    for (const char* c : {"yfu", "yfud"})
        edit(QString::fromLatin1(c))->setReadOnly(booksOpen || customer);
}

// setText raises no textEdited, so the connections made in the constructor stay quiet: a stored
// pinyin the user once changed, or a yshoud that differs from yshou, is shown as stored.
void CDanweiDlg::fill(const Partner& p)
{
    const QList<QPair<const char*, QString>> texts = {
        {"danwei", p.danwei},   {"pinyin", p.pinyin},     {"dizhi", p.dizhi},       {"tel", p.tel},
        {"fax", p.fax},         {"youbian", p.youbian},   {"youjian", p.youjian},   {"lianxiren", p.lianxiren},
        {"kaihu", p.kaihu},     {"zhanghao", p.zhanghao}, {"shuihao", p.shuihao},   {"yshou", amountText(p.yshou)},
        {"yfu", amountText(p.yfu)}, {"yshoud", amountText(p.yshoud)}, {"yfud", amountText(p.yfud)}};
    for (const auto& t : texts)
        edit(QString::fromLatin1(t.first))->setText(t.second);
    m_beizhu->setPlainText(p.beizhu);
}

// A dwid of 0 marks a new record, and OnOK tells an add from an edit by it. The texts are taken as
// typed, without trimming.
Partner CDanweiDlg::gathered() const
{
    Partner p;
    p.dwid = m_strMode == QLatin1String("edit") ? m_strId.toLongLong() : 0;
    const QList<QPair<QString*, const char*>> texts = {
        {&p.danwei, "danwei"},   {&p.pinyin, "pinyin"},   {&p.dizhi, "dizhi"},         {&p.tel, "tel"},
        {&p.fax, "fax"},         {&p.youbian, "youbian"}, {&p.youjian, "youjian"},     {&p.lianxiren, "lianxiren"},
        {&p.kaihu, "kaihu"},     {&p.zhanghao, "zhanghao"}, {&p.shuihao, "shuihao"}};
    for (const auto& t : texts)
        *t.first = edit(QString::fromLatin1(t.second))->text();
    p.yshou = money::amount(edit("yshou")->text());
    p.yfu = money::amount(edit("yfu")->text());
    p.yshoud = money::amount(edit("yshoud")->text());
    p.yfud = money::amount(edit("yfud")->text());
    p.beizhu = m_beizhu->toPlainText();
    return p;
}

void CDanweiDlg::clearForm()
{
    fill(Partner());
    edit("danwei")->setFocus();
}

void CDanweiDlg::OnOK()
{
    Partner p = gathered();
    // Read before the save, because after it p.dwid holds the key of the stored record.
    const bool adding = p.dwid == 0;
    CAdoConn conn;
    if (!partners::save(conn, m_strKind, p)) {
        // The focus goes to the field the message names: the first empty
        // required one, else the name (a duplicate).
        QLineEdit* focus = edit("danwei");
        for (const char* c : {"danwei", "dizhi", "tel", "lianxiren"})
            if (edit(QString::fromLatin1(c))->text().isEmpty()) {
                focus = edit(QString::fromLatin1(c));
                break;
            }
        focus->setFocus();
        return;
    }
    m_saved = p.dwid;
    // The mode stays "add" after an add, so gathered still gives 0 and a further OK stores another
    // record instead of changing this one.
    m_strId = QString::number(p.dwid);
    recorddialog::finishSave(this, adding, m_strFrom, onSaved, [this] { clearForm(); });
}
