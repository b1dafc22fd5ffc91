#pragma once
// What the partner, employee and account record dialogs share: the blue
// title, the "保存"/"取消" row, and the end of a successful save. An add
// opened from a list (m_strFrom empty) tells the list and offers an empty
// form for the next record; an add from elsewhere and an edit close with OK.
#include <QString>
#include <functional>

class QDialog;
class QLabel;
class QBoxLayout;
class QPushButton;
class QWidget;

namespace recorddialog {
// The title static: blue, 14 pt, the CJK bold face.
QLabel* title(const QString& text, QWidget* parent);
// "保存" (default, runs onSave) and "取消" (rejects) under the form.
QPushButton* addSaveCancel(QDialog* dlg, QBoxLayout* lay, const std::function<void()>& onSave);
// True when the dialog stays open for the next record.
bool finishSave(QDialog* dlg, bool adding, const QString& from, const std::function<void()>& onSaved,
                const std::function<void()>& clearForm);
}
