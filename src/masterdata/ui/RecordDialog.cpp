/*
 * Builds the common parts of the record dialogs and decides how a successful save ends.
 * addSaveCancel wires the buttons, and the dialog's own save code is expected to call finishSave
 * once its record is stored.
 */
#include "masterdata/ui/RecordDialog.h"
#include "controls/ui/Faces.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

namespace recorddialog {

QLabel* title(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f(faces::kHei);
    f.setPointSize(14);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    return l;
}

QPushButton* addSaveCancel(QDialog* dlg, QBoxLayout* lay, const std::function<void()>& onSave)
{
    auto* box = new QDialogButtonBox(dlg);
    // With ActionRole the button box does not emit accepted(), so a click runs only onSave, which
    // decides whether the dialog closes.
    auto* save = box->addButton(QStringLiteral("保存"), QDialogButtonBox::ActionRole);
    save->setDefault(true);
    QObject::connect(save, &QPushButton::clicked, dlg, onSave);
    QObject::connect(box->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole), &QPushButton::clicked, dlg,
                     &QDialog::reject);
    lay->addWidget(box);
    return save;
}

bool finishSave(QDialog* dlg, bool adding, const QString& from, const std::function<void()>& onSaved,
                const std::function<void()>& clearForm)
{
    if (!adding || !from.isEmpty()) {
        dlg->accept();
        return false;
    }
    if (onSaved)
        onSaved();
    // onSaved may be empty, but clearForm is called untested and must be set when an add can reach
    // this point.
    clearForm();
    return true;
}

}  // namespace recorddialog
