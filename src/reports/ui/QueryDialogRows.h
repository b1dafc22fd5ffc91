#pragma once
// Rows that the reports' query dialogs share: a field with its pick button
// "查询", the period "从 … 至 …" starting at 1 January of the server's year
// and ending today, and the default button "查询" that takes the conditions.
#include "members/Redemption.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QDateEdit;
class QDialog;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace queryrows {
// A text field of at most 60 characters, holding `text`.
QLineEdit* textField(QDialog* dlg, const QString& text = QString());
// An editable choice of `items`, shown empty: a typed value is used as typed.
QComboBox* typedChoice(QDialog* dlg, const QStringList& items);
// `field` with a "查询" button beside it that runs `onPick`.
QHBoxLayout* withPick(QDialog* dlg, QWidget* field, const std::function<void()>& onPick);
// The row "时间段:" with its two dates, then the button "查询" (OK).
void addPeriodAndOk(QDialog* dlg, QFormLayout* form, QDateEdit** from, QDateEdit** to);
// The pick list of `kind` searched by "选择类别查找" and `criteria` (empty:
// every criterion of the kind), opened on `search`; the chosen row's id, 0
// when none was chosen.
qint64 pickId(QWidget* parent, const QString& kind, const QStringList& criteria, const QString& mode = QString(),
              const QString& search = QString());
// The members' pick list, by card number or holder.
qint64 pickMember(QWidget* parent);
// The member `pick` chose (a pick hook, empty for none), read again; none
// when none was chosen.
std::optional<redemption::MemberPoints> pickedMember(const std::function<qint64()>& pick);
// A name found for the picked row replaces `field`; none leaves it as it was.
void fillWith(QLineEdit* field, const QString& name);
}
