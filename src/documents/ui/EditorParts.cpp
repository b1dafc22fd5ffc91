/*
 * Small building blocks for the document screens: hint-bearing entries, a filter that turns key,
 * click and focus events into callbacks, the picker descriptions with the function that runs them,
 * and coloured icon buttons. Blanks and % are two spellings of the same wildcard here: wildcards()
 * writes % into a form, and pick() turns it back into blanks before the picker searches. The two
 * event filters hand clicks and focus changes on to the field itself, so normal editing goes on
 * beneath them. Filters and buttons belong to the Qt parent given at construction and are deleted
 * with it.
 */
#include "documents/ui/EditorParts.h"
#include "controls/ui/IconButton.h"
#include "controls/ui/picker/XuanzeDlg.h"

#include <QEvent>
#include <QLineEdit>
#include <utility>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace docedit {

namespace {
// Runs its action once, at the first left click or key in the entry it watches.
class FirstTouch : public QObject {
public:
    // The entry is also the parent, so the filter lives as long as the entry, even after it has
    // stopped watching.
    FirstTouch(QLineEdit* e, std::function<void()> act) : QObject(e), m_act(std::move(act)) { e->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Text composed in an input method, as Chinese usually is, can arrive without an ordinary
        // key press, so InputMethod counts as a touch too.
        const bool touched = e->type() == QEvent::KeyPress || e->type() == QEvent::InputMethod
                             || (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton);
        if (touched && m_act) {
            o->removeEventFilter(this);
            // The action is moved out before it runs, so m_act is already empty if the action
            // causes another event, and it cannot run twice.
            std::exchange(m_act, nullptr)();
        }
        // The event goes on to the entry, so the first character typed or the first click is not
        // lost.
        return false;
    }

private:
    std::function<void()> m_act;
};
}

void greyHint(QLineEdit* e, const QString& hint)
{
    e->setPlaceholderText(hint);
    QPalette grey = e->palette();
    grey.setColor(QPalette::PlaceholderText, QColor(212, 212, 212));
    // palette() hands out a copy, so the changed colour takes effect only once it is set back.
    e->setPalette(grey);
}

void entryWithHint(QLineEdit* e, const QString& hint, int hintPoints, int typedPoints)
{
    setLook(e, kSong, hintPoints);
    greyHint(e, hint);
    // Not stored anywhere: the filter makes itself a child of the entry. The lambda may keep the
    // bare pointer for the same reason, as it cannot outlive the entry.
    new FirstTouch(e, [e, typedPoints] {
        e->setPlaceholderText(QString());
        setLook(e, kSong, typedPoints);
    });
}

FieldFilter::FieldFilter(QObject* parent, std::function<void(QObject*)> onEnter, std::function<void(QObject*)> onClick,
                         std::function<void(QObject*)> onFocus)
    : QObject(parent), m_onEnter(std::move(onEnter)), m_onClick(std::move(onClick)), m_onFocus(std::move(onFocus))
{
}

bool FieldFilter::eventFilter(QObject* o, QEvent* e)
{
    // Return and the keypad's Enter are both consumed when there is an onEnter; without one they
    // fall through to the final false. onClick and onFocus are called without a test, so both must
    // be given. A click into a field without the focus can run both: onFocus for the focus gained,
    // onClick for the press.
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && m_onEnter) {
            m_onEnter(o);
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        m_onClick(o);
    } else if (e->type() == QEvent::FocusIn) {
        // Only where the user went: not the focus the screen or a closing dialog puts back.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason || r == Qt::ShortcutFocusReason)
            m_onFocus(o);
    }
    return false;
}

// The kind's own criteria, all of them (the picker takes them from the kind).
const PickerSpec kSupplierPicker{QStringLiteral("选择单位"), {}};
const PickerSpec kCustomerPicker{QStringLiteral("选择客户"), {}};
const PickerSpec kHandlerPicker{QStringLiteral("选择经手人"), {}};
const PickerSpec kWarehousePicker{QStringLiteral("选择仓库"), {}};
const PickerSpec kMemberPicker{QStringLiteral("选择会员"), {}};
const PickerSpec kStorePicker{QStringLiteral("选择门店"), {}};
const PickerSpec kProductPicker{QStringLiteral("选择商品"), {}};
const PickerSpec kProductPickerWithoutItemNumber{
    QStringLiteral("选择商品"),
    {QStringLiteral("选择类别查找"), QStringLiteral("商品名称"), QStringLiteral("商品编码"), QStringLiteral("规格"), QStringLiteral("类别"),
     QStringLiteral("辅助类别"), QStringLiteral("产地")}};

// Like the pickers above, this list is built during static initialisation. The order between
// source files is not fixed, so a global in another file must not read it while it is being
// initialised itself.
const QList<DisplayColumn> kDisplayColumns{
    {QStringLiteral("显示商品编码"), QStringLiteral("bianma")}, {QStringLiteral("显示货号"), QStringLiteral("huohao")},
    {QStringLiteral("显示商品类别"), QStringLiteral("quan")},   {QStringLiteral("显示辅助类别"), QStringLiteral("fguige")},
    {QStringLiteral("显示规格"), QStringLiteral("guige")},      {QStringLiteral("显示产地"), QStringLiteral("chandi")},
    {QStringLiteral("显示商品备注"), QStringLiteral("beizhu")}};

QStringList pick(QWidget* parent, const PickerSpec& spec, const QString& search, const QString& mode, const QString& ckid)
{
    CXuanzeDlg dlg(parent);
    dlg.m_strKind = spec.kind;
    dlg.m_arrCriteria = spec.criteria;
    // The count goes along with the list: 0 for the pickers that leave the criteria to the kind, 7
    // for the one without the item number.
    dlg.m_nCriteria = int(spec.criteria.size());
    dlg.m_strMode = mode;
    dlg.m_strCkid = ckid;
    // The picker reads blanks as "anything between", which the % on the form stands for.
    dlg.m_strSearch = QString(search).replace(QLatin1Char('%'), QLatin1Char(' '));
    if (dlg.DoModal() != QDialog::Accepted)
        return {};
    // A single choice may come back in m_strId alone, with m_arrIds empty. Dropping empty ids then
    // makes "accepted with nothing chosen" look the same as cancelled, so callers need just one
    // isEmpty() test.
    QStringList ids = dlg.m_arrIds.isEmpty() ? QStringList{dlg.m_strId} : dlg.m_arrIds;
    ids.removeAll(QString());
    return ids;
}

// Each blank becomes one %, so "a b" gives "a%b"; blanks at the ends are converted too, not
// trimmed.
QString wildcards(const QString& text)
{
    QString t = text;
    return t.replace(QLatin1Char(' '), QLatin1Char('%'));
}

CIconButton* iconButton(QWidget* parent, navart::Glyph glyph, const QString& tip, const char* name)
{
    using G = navart::Glyph;
    // Add in green, clear and close in red, the sum in blue, the settings in grey.
    const QColor ink = glyph == G::AddRow                         ? QColor(0, 128, 0)
                       : glyph == G::ClearRow || glyph == G::Close ? QColor(200, 0, 0)
                       : glyph == G::Sum                           ? QColor(0, 0, 255)
                                                                   : QColor(90, 90, 90);
    auto* b = new CIconButton(QString(), parent);
    b->setObjectName(QLatin1String(name));
    b->SetIcon(navart::plain(glyph, ink));
    b->setToolTip(tip);
    b->setFixedSize(22, 22);
    // A push button inside a dialog is auto-default unless told otherwise, and Enter in an entry
    // could then press it.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}
}
