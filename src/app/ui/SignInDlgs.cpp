/*
 * Builds the employee sign-in and the change of password, and hands the typed texts to
 * EmployeeSignIn and PasswordChange. In both dialogs the OK button runs an overridden accept()
 * that acts on the outcome: a branch that calls QDialog::accept() or QDialog::reject() closes the
 * window, the others leave it open with the texts still there. A sign-in made with the first
 * password opens the change of password over itself, and that dialog's result decides its own.
 */
#include "app/ui/SignInDlgs.h"
#include "app/MirlApp.h"
#include "app/ui/DialogPicture.h"
#include "app/ui/MainFrame.h"
#include "controls/ui/ElidedLabel.h"
#include "controls/ui/FilteredEdits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QDialogButtonBox* buttons(QDialog* d, const QString& ok, const QString& cancel)
{
    auto* box = new QDialogButtonBox(d);
    box->addButton(ok, QDialogButtonBox::AcceptRole)->setDefault(true);
    box->addButton(cancel, QDialogButtonBox::RejectRole);
    // QDialog::accept is virtual, so the press lands in the override of CDengluDlg or CMimaDlg and
    // the check runs before anything closes.
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return box;
}

QLineEdit* passwordEdit(QLineEdit* e)
{
    e->setEchoMode(QLineEdit::Password);
    return e;
}

// The key of the sign-in stands left of the fields: beside the first of
// them, or beside the middle one.
QHBoxLayout* withSignInPicture(QDialog* d, QLayout* fields, Qt::Alignment beside = Qt::AlignTop)
{
    // The row has no parent yet; it gets one when the caller adds it to the dialog's layout.
    // Stretch 0 against 1 gives any extra width to the fields.
    auto* row = new QHBoxLayout;
    row->addWidget(dialogPicture(d, navart::Glyph::SignIn, QColor(0x2b, 0x6c, 0xb0), 40), 0, beside);
    row->addLayout(fields, 1);
    return row;
}
}

// ---------------------------------------------------------------- employee login

CDengluDlg::CDengluDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("用户登录"));
    m_stHint = new QLabel(EmployeeSignIn::hintText(), this);
    m_stHint->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    m_comboJibie = new QComboBox(this);
    // The items are the level strings themselves, because accept() passes currentText() straight
    // to attempt().
    m_comboJibie->addItems({level::kAdmin, level::kUser});
    m_editBianhao = new CLimitEdit60(this);
    m_editMima = passwordEdit(new CLimitEdit60(this));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("级   别:"), m_comboJibie);
    form->addRow(QStringLiteral("工   号:"), m_editBianhao);
    form->addRow(QStringLiteral("密   码:"), m_editMima);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stHint);
    layout->addLayout(withSignInPicture(this, form, Qt::AlignVCenter));
    layout->addWidget(buttons(this, QStringLiteral("登录"), QStringLiteral("取消")));
    m_comboJibie->setCurrentIndex(0);
    m_editBianhao->setFocus();
}

// Whether the hint is wanted is asked at the first show, not in the constructor. The flag keeps
// later shows from asking again and from undoing a size the user has given the window.
void CDengluDlg::showEvent(QShowEvent* e)
{
    if (!m_hintChecked) {
        m_hintChecked = true;
        m_stHint->setVisible(m_signIn.defaultPasswordHint());
        // Without the hint, no empty line above the buttons; the width stays.
        const int w = width();
        // adjustSize() shrinks both directions to the layout's hint, so the width read before it
        // is put back and only the height changes.
        adjustSize();
        resize(w, height());
    }
    QDialog::showEvent(e);
}

void CDengluDlg::accept()
{
    const QString bianhao = m_editBianhao->text();
    switch (m_signIn.attempt(m_comboJibie->currentText(), bianhao, m_editMima->text())) {
    case EmployeeSignIn::Outcome::NeedNumber:
        m_editBianhao->setFocus();
        return;
    // The window stays open for another try. The number is kept and the password is selected, so
    // typing replaces it.
    case EmployeeSignIn::Outcome::Refused:
    case EmployeeSignIn::Outcome::Failed:
        m_editMima->setFocus();
        m_editMima->selectAll();
        return;
    // exec() returns Rejected here just as after Cancel; endProgram() is what tells the caller the
    // two apart.
    case EmployeeSignIn::Outcome::TooManyAttempts:
        m_bEndProgram = true;
        QDialog::reject();
        return;
    case EmployeeSignIn::Outcome::SignedIn:
        // The built-in first password is replaced before anything else; Cancel ends the sign-in.
        if (EmployeeSignIn::firstPasswordInUse()) {
            // Modal over the sign-in, which stays open underneath until the new password is
            // accepted or the change is cancelled.
            CMimaDlg change(this);
            if (change.exec() != QDialog::Accepted) {
                // The sign-in itself has already succeeded at this point, so the session is
                // cleared before the dialog reports Rejected. At start-up m_strMode is empty and
                // Rejected alone tells the caller; only the change of operator also sets the end
                // flag.
                theApp.clearSession();
                m_bEndProgram = m_strMode == QLatin1String("huan");  // nobody is signed in any more
                QDialog::reject();
                return;
            }
        }
        // Only a change of operator has a pane to correct here; the mode is tested first, and
        // instance() may still be null.
        if (m_strMode == QLatin1String("huan") && CMainFrame::instance())
            CMainFrame::instance()->setPaneText(ID_INDICATOR_EMPLOYEE, QStringLiteral("员工编号:") + bianhao);
        QDialog::accept();
        return;
    }
}

// ---------------------------------------------------------------- change of password

CMimaDlg::CMimaDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("修改密码"));
    m_editOld = passwordEdit(new QLineEdit(this));
    m_editNew = passwordEdit(new QLineEdit(this));
    m_editRepeat = passwordEdit(new QLineEdit(this));
    // A long employee number is cut at the dialog's edge instead of widening it.
    auto* user = new CElidedLabel(m_editOld->sizeHint().width(), this);
    // Read once, when the dialog is built: the dialog shows whoever is signed in at that moment.
    user->setText(theApp.m_strYgBianhao);
    QPalette blue = user->palette();
    blue.setColor(QPalette::WindowText, QColor(23, 121, 253));
    user->setPalette(blue);
    // The current user on the top line; the key of the sign-in beside the
    // old password, left of the three password boxes.
    auto* current = new QHBoxLayout;
    current->addWidget(new QLabel(QStringLiteral("当前用户:"), this));
    current->addWidget(user, 1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("原密码:"), m_editOld);
    form->addRow(QStringLiteral("新密码:"), m_editNew);
    form->addRow(QStringLiteral("重复新密码:"), m_editRepeat);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(current);
    layout->addLayout(withSignInPicture(this, form));
    layout->addWidget(buttons(this, QStringLiteral("修改"), QStringLiteral("取消")));
}

void CMimaDlg::accept()
{
    PasswordChange change;
    // Only Changed closes the dialog. A wrong old password leads back to the first box, while a
    // mismatch and an empty new password both lead to the repeat box.
    switch (change.change(m_editOld->text(), m_editNew->text(), m_editRepeat->text())) {
    case PasswordChange::Outcome::WrongOld:
        m_editOld->setFocus();
        return;
    case PasswordChange::Outcome::Mismatch:
    case PasswordChange::Outcome::EmptyNew:
        m_editRepeat->setFocus();
        return;
    case PasswordChange::Outcome::Failed:
        return;  // the connection has shown its error; the texts stay
    case PasswordChange::Outcome::Changed:
        QDialog::accept();
        return;
    }
}
