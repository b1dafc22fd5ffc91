/*
 * Builds two modal dialogs, registration and account login, and turns what is typed into calls on
 * Registration and AccountSignIn, whose results decide which box gets the focus or how the dialog
 * closes. Registration can open the login on top of itself and ends with it once somebody is
 * signed in. The login has two ways in, typed name and password or the QR panel, and its check box
 * switches between them. Callers read the outcome after exec() from the public members, since a
 * rejected registration can still mean a successful login.
 */
#include "app/ui/ZhuceDlg.h"
#include "controls/ui/DengdaiDlg.h"
#include "app/MirlApp.h"
#include "app/ui/DialogPicture.h"
#include "app/ui/QrLoginPanel.h"
#include "controls/ui/FilteredEdits.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

namespace {
// The label wraps by default, so a long note does not force the dialog wide; a caller that needs
// one line turns wrapping off again afterwards.
QLabel* note(const QString& text, QWidget* parent, const char* colour)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QString::fromLatin1("color: %1;").arg(QLatin1String(colour)));
    l->setWordWrap(true);
    return l;
}

// A required field with its star. The box is made inside the dialog so that
// the field keeps its place in the dialog's tab order.
QWidget* required(QWidget* dialog, QLineEdit* edit, QWidget* extra = nullptr)
{
    auto* w = new QWidget(dialog);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    // The layout belongs to w, so adding the edit moves it from the dialog to w; w then owns it,
    // and the caller's pointer stays valid.
    h->addWidget(edit);
    h->addWidget(new QLabel(QStringLiteral("*")));
    if (extra)
        h->addWidget(extra);
    // The stretch takes the spare width, which keeps the star right beside the box when the column
    // is wider than the field.
    h->addStretch();
    return w;
}

const char* const kBrown = "rgb(167, 52, 3)";
}

// ---------------------------------------------------------------- account login

CYonghuDengluDlg::CYonghuDengluDlg(QWidget* parent) : QDialog(parent)
{
    // The widgets are created in the order Tab visits them: name, password, login, help, check
    // box, panel. Moving a creation line changes the tab order even if the layout stays the same.
    setWindowTitle(QStringLiteral("用户登录"));
    m_editYonghu = new QLineEdit(this);
    m_editMima = new QLineEdit(this);
    m_editMima->setEchoMode(QLineEdit::Password);
    m_btnOK = new QPushButton(QStringLiteral("登录"), this);
    m_btnOK->setDefault(true);
    auto* help = new QPushButton(QStringLiteral("帮助"), this);
    m_chkQr = new QCheckBox(QStringLiteral("忘记用户名和密码?"), this);
    m_panel = new QrLoginPanel(this);
    // A hidden widget takes no room in the layout, so the dialog opens small and the panel adds
    // its height when the box is ticked.
    m_panel->setVisible(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户名:"), m_editYonghu);
    form->addRow(QStringLiteral("密  码:"), m_editMima);
    auto* row = new QHBoxLayout;
    row->addWidget(m_chkQr);
    row->addStretch();
    row->addWidget(m_btnOK);
    row->addWidget(help);
    // The account's picture stands left of the name and the password.
    auto* fields = new QHBoxLayout;
    fields->addWidget(dialogPicture(this, navart::Glyph::Account, QColor(0x2b, 0x6c, 0xb0), 96), 0, Qt::AlignTop);
    fields->addLayout(form, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note(QStringLiteral("***请填写您注册时的用户名和密码,您也可以扫描二维码登录"), this, "rgb(0, 0, 255)"));
    layout->addLayout(fields);
    layout->addLayout(row);
    layout->addWidget(m_panel);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // the panel grows and shrinks the window

    connect(m_btnOK, &QPushButton::clicked, this, &CYonghuDengluDlg::accept);
    connect(help, &QPushButton::clicked, this, &CYonghuDengluDlg::OnHelpPage);
    connect(m_chkQr, &QCheckBox::toggled, this, &CYonghuDengluDlg::OnToggleQrPanel);
    // The QR way stores the login in theApp itself and closes through QDialog::accept(); the
    // class's own accept() returns at once while the check box is ticked, so calling it here would
    // leave the dialog open.
    connect(m_panel, &QrLoginPanel::accountFound, this, [this](const QString& userId) {
        theApp.m_bLoggedIn = 1;
        theApp.m_strUserId = userId;
        QDialog::accept();
    });
    // A timeout closes as a plain cancel with m_bEndProgram still false, so a registration dialog
    // underneath stays open for another try.
    connect(m_panel, &QrLoginPanel::timedOut, this, [this] { QDialog::reject(); });
}

// The two ways in exclude each other: ticking the box disables the typed entries and starts the
// polling, unticking stops it and gives them back. Disabling does not clear the boxes, so text
// typed earlier is still there.
void CYonghuDengluDlg::OnToggleQrPanel()
{
    const bool qr = m_chkQr->isChecked();
    m_btnOK->setEnabled(!qr);
    m_editYonghu->setEnabled(!qr);
    m_editMima->setEnabled(!qr);
    m_panel->setVisible(qr);
    m_panel->setPolling(qr);
}

void CYonghuDengluDlg::OnHelpPage()
{
    // The page's address comes from the settings; without that entry the value is empty and the
    // button does nothing.
    const QString page = theApp.m_settings.value(QStringLiteral("help/accountLogin"), QString()).toString();
    if (!page.isEmpty())
        QDesktopServices::openUrl(QUrl(page));
}

void CYonghuDengluDlg::accept()
{
    // accept() is a public slot, so it can be reached without the button; the disabled button
    // alone would not keep a typed login from running beside the QR one.
    if (m_chkQr->isChecked())
        return;
    // Two of the outcomes keep the dialog open for another try. m_signIn is a member, so the same
    // object serves the repeated attempts while the dialog lives.
    switch (m_signIn.attempt(m_editYonghu->text(), m_editMima->text())) {
    case AccountSignIn::Outcome::NeedName:
        m_editYonghu->setFocus();
        return;
    case AccountSignIn::Outcome::Refused:
        m_editMima->setFocus();
        // With the refused password selected, the next key typed replaces it.
        m_editMima->selectAll();
        return;
    case AccountSignIn::Outcome::TooManyAttempts:
        // Set before reject(), so whoever reacts to the closing already finds endProgram() true
        // and can tell this end from an ordinary cancel.
        m_bEndProgram = true;
        reject();
        return;
    case AccountSignIn::Outcome::SignedIn:
        QDialog::accept();
        return;
    }
}

void CYonghuDengluDlg::reject()
{
    // Esc and the window's close button arrive here as well, through QDialog. The panel is stopped
    // before the dialog closes, whether or not the QR way was used.
    m_panel->setPolling(false);
    m_panel->cancel();
    QDialog::reject();
}

// ---------------------------------------------------------------- registration

CZhuceDlg::CZhuceDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("用户注册"));
    m_editYonghu = new CZimuEdit(this);
    m_editMing = new CLimitEdit60(this);
    m_editDianhua = new CLimitEdit60(this);
    // The validator refuses a non-digit or a twelfth digit while typing. {0,11} also matches an
    // empty box, so it does not enforce the star.
    m_editDianhua->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,11}")), m_editDianhua));
    m_editMima = new CLimitEdit60(this);
    m_editMima->setEchoMode(QLineEdit::Password);
    m_editRepeat = new CLimitEdit60(this);
    m_editRepeat->setEchoMode(QLineEdit::Password);
    m_editDizhi = new CLimitEdit60(this);
    m_editQq = new QLineEdit(this);
    m_editYoujian = new QLineEdit(this);

    // Two columns of fields: the repeated password beside the password and
    // the e-mail beside QQ; the other fields and the notes take a line each.
    auto* form = new QGridLayout;
    // The grid row being filled, shared by the lambdas below. Each of them advances it with its
    // last widget, so a caption and its field land on the same row; the password pair, for
    // instance, gets row 4.
    int line = 0;
    const auto label = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // The field spans columns 1 to 3. An empty caption leaves column 0 blank, which lines the
    // notes up under the fields.
    const auto wide = [&](const QString& caption, QWidget* field) {
        if (!caption.isEmpty())
            form->addWidget(label(caption), line, 0);
        form->addWidget(field, line++, 1, 1, 3);
    };
    const auto pair = [&](const QString& left, QWidget* leftField, const QString& right, QWidget* rightField) {
        form->addWidget(label(left), line, 0);
        form->addWidget(leftField, line, 1);
        form->addWidget(label(right), line, 2);
        form->addWidget(rightField, line++, 3);
    };
    QLabel* nameRule = note(QStringLiteral("用户名不能为中文和标点符号"), this, kBrown);
    nameRule->setWordWrap(false);  // one line beside the star
    wide(QStringLiteral("用户名:"), required(this, m_editYonghu, nameRule));
    wide(QStringLiteral("门  店:"), required(this, m_editMing));
    wide(QStringLiteral("预留手机:"), required(this, m_editDianhua));
    wide(QString(), note(QStringLiteral("重要:请正确填写您的手机号,验证绑定须用到它"), this, kBrown));
    pair(QStringLiteral("密  码:"), required(this, m_editMima), QStringLiteral("重复密码:"), required(this, m_editRepeat));
    wide(QString(), note(QStringLiteral("重要:请牢记您的密码,并尽量多位,多店联网须要密码或手机验证"), this, kBrown));
    wide(QStringLiteral("地  址:"), m_editDizhi);
    pair(QStringLiteral("QQ:"), m_editQq, QStringLiteral("E_MAIL:"), m_editYoujian);
    // Both field columns share the spare width equally, while the caption columns keep their
    // natural size.
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    auto* ok = new QPushButton(QStringLiteral("注册"), this);
    ok->setDefault(true);
    auto* have = new QPushButton(QStringLiteral("我有已注册的帐号"), this);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(have);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &CZhuceDlg::accept);
    connect(have, &QPushButton::clicked, this, &CZhuceDlg::OnHaveAccount);
}

// Finds the edit for the field that Registration names; None has no box and gives nullptr, which
// accept() tests before setting the focus.
QLineEdit* CZhuceDlg::box(Registration::Field f) const
{
    switch (f) {
    case Registration::Field::Yonghu: return m_editYonghu;
    case Registration::Field::Ming: return m_editMing;
    case Registration::Field::Dianhua: return m_editDianhua;
    case Registration::Field::Mima: return m_editMima;
    case Registration::Field::Repeat: return m_editRepeat;
    case Registration::Field::None: break;
    }
    return nullptr;
}

void CZhuceDlg::accept()
{
    RegistrationForm f;
    f.yonghu = m_editYonghu->text();
    f.ming = m_editMing->text();
    f.dianhua = m_editDianhua->text();
    f.mima = m_editMima->text();
    f.repeat = m_editRepeat->text();
    f.dizhi = m_editDizhi->text();
    f.qq = m_editQq->text();
    f.youjian = m_editYoujian->text();
    Registration r;
    std::unique_ptr<CDengdaiDlg> wait;
    // The waiting dialog lives in the local pointer: busy(true) creates it, busy(false) destroys
    // it, and leaving accept() destroys it too if it is still there. The callback refers to this
    // local, so r must not outlive the function.
    r.busy = [this, &wait](bool on) {
        if (on)
            wait = std::make_unique<CDengdaiDlg>(this, Registration::kRegistering);
        else
            wait.reset();
    };
    // A failed submit leaves the dialog open with the entries as typed.
    if (!r.submit(f, m_strShibie)) {
        if (QLineEdit* e = box(r.focus()))
            e->setFocus();
        return;
    }
    // Taken over before closing, because r ends with this function and the caller reads the new
    // account from m_strYhid after exec().
    m_strYhid = r.newAccountId();
    QDialog::accept();
}

void CZhuceDlg::OnHaveAccount()
{
    // A plain cancel or a QR timeout of the login matches neither branch, so the user is back in
    // the registration.
    CYonghuDengluDlg login(this);
    if (login.exec() == QDialog::Accepted) {
        // The registration itself ends as rejected, since no account was created; m_strMode is
        // what tells the caller that a login took place.
        m_strMode = QStringLiteral("log");
        QDialog::reject();
    } else if (login.endProgram()) {
        QDialog::reject();  // m_strMode stays empty: start-up ends
    }
}
