#pragma once
// Pieces the document editor's files share: the header-field event filter,
// the shared pick lists, the display switches by field and the wildcard rule.
#include "app/ui/NavArt.h"
#include "controls/ui/Faces.h"
#include "documents/ui/DocumentEditor.h"

#include <QObject>
#include <functional>

class CIconButton;
class QLineEdit;

namespace docedit {

// Enter in the product entry searches, Enter elsewhere does nothing; a
// header field the user moves into (by Tab, Shift+Tab or a click) becomes
// the field that 查询 serves, and so does one clicked while it has the focus.
// Without `onEnter` the filter leaves Enter to the screen (the counter).
class FieldFilter : public QObject {
public:
    FieldFilter(QObject* parent, std::function<void(QObject*)> onEnter, std::function<void(QObject*)> onClick,
                std::function<void(QObject*)> onFocus);
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<void(QObject*)> m_onEnter, m_onClick, m_onFocus;
};

// `hint` in light grey in the empty entry.
void greyHint(QLineEdit* e, const QString& hint);
// An entry that shows its hint in light grey, in `hintPoints` 宋体, until
// it is first clicked or typed into: from then on the hint is gone and text
// shows in `typedPoints` 宋体.
void entryWithHint(QLineEdit* e, const QString& hint, int hintPoints, int typedPoints);

// The partner pick lists: suppliers (every partner) and customers.
extern const PickerSpec kSupplierPicker;
extern const PickerSpec kCustomerPicker;
// The pick lists every document kind shares.
extern const PickerSpec kHandlerPicker;
extern const PickerSpec kWarehousePicker;
extern const PickerSpec kStorePicker;
extern const PickerSpec kProductPicker;
// The same without the item number (the exchange's, the sales order's and the counter return's lists).
extern const PickerSpec kProductPickerWithoutItemNumber;
// Members by card number, holder or phone (the counter and its card dialog).
extern const PickerSpec kMemberPicker;

// The display switches of the settings group and the line field each one shows.
struct DisplayColumn {
    QString option;
    QString field;
};
extern const QList<DisplayColumn> kDisplayColumns;

// Runs the entity picker: the chosen ids (several when `mode` is empty and
// the kind allows it), empty when cancelled.
QStringList pick(QWidget* parent, const PickerSpec& spec, const QString& search, const QString& mode, const QString& ckid);

// The small icon buttons of the document screens (添加行, 清空行, 合计, 配置,
// 关闭): 22 pixels square, a glyph and a tip, no caption; Enter never presses one.
CIconButton* iconButton(QWidget* parent, navart::Glyph glyph, const QString& tip, const char* name);

// The faces the forms name and a control's look in them (controls/ui/Faces.h).
using faces::kHei;
using faces::kSong;
using faces::setLook;

// Spaces in a typed name search for the words in order with anything between.
QString wildcards(const QString& text);
}
