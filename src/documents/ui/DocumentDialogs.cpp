/*
 * Builds the small modal dialogs around a document's life and keeps the choices made in them. A
 * caller sets the public members, runs DoModal or exec, and then reads the result from the dialog.
 * The completion notice also talks to the database: its static entry creates the account's switch
 * row, and the tick box later updates that row. The template name is checked before its dialog
 * closes, so an accepted dialog carries a name that passed.
 */
#include "documents/ui/DocumentDialogs.h"
#include "app/ui/DialogPicture.h"
#include "controls/ui/OwnerWindow.h"
#include "controls/ui/FilteredEdits.h"
#include "app/Prompt.h"
#include "documents/DocKind.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QLabel* makeStamp(QWidget* parent)
{
    auto* stamp = new QLabel(parent);
    stamp->setObjectName(QStringLiteral("stamp"));
    stamp->setStyleSheet(QStringLiteral("QLabel{color:red;border:2px solid red;background:white;font-size:18px;padding:4px}"));
    stamp->setFixedSize(100, 36);
    stamp->setAlignment(Qt::AlignCenter);
    return stamp;
}

// ------------------------------------------------------------------ status banner

CDanjuTishiDlg::CDanjuTishiDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("单据提示信息"));
    m_stamp = makeStamp(this);
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(m_stamp);
    row->addWidget(m_text, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addWidget(ok, 0, Qt::AlignRight);
}

// Asks isHidden, not isVisible: after ShowStatus without DoModal the dialog itself is not on the
// screen, so its children would count as invisible even with a stamp set.
QString CDanjuTishiDlg::stampText() const { return m_stamp->isHidden() ? QString() : m_stamp->text(); }

void CDanjuTishiDlg::ShowStatus()
{
    static const QList<QPair<QString, QString>> stamps{{QStringLiteral("hong"), QStringLiteral("红冲")},
                                                       {QStringLiteral("shen"), QStringLiteral("未审核")},
                                                       {QStringLiteral("cao"), QStringLiteral("草稿")},
                                                       {QStringLiteral("mo"), QStringLiteral("模板")},
                                                       {QStringLiteral("jiecun"), QStringLiteral("未结存")},
                                                       {QStringLiteral("jiezhang"), QStringLiteral("结帐")}};
    // Cleared first, so a kind outside the table leaves no stamp from an earlier call. For example
    // "mo" shows 模板, while an unlisted kind shows the sentence alone and stampText gives an empty
    // string.
    m_stamp->hide();
    m_stamp->clear();
    for (const auto& [kind, word] : stamps)
        if (kind == m_strKind) {
            m_stamp->setText(word);
            m_stamp->show();
        }
    m_strText = doc::msg::bannerText(m_strKind);
    m_text->setText(m_strText);
}

// Kind and caption are read here and not in the constructor, so they must be set between the two.
// An empty caption keeps the default title.
int CDanjuTishiDlg::DoModal()
{
    if (!m_strCaption.isEmpty())
        setWindowTitle(m_strCaption);
    ShowStatus();
    // Shown while a screen opens, before its window is on the screen.
    centreOnOwner(this);
    return exec();
}

// ------------------------------------------------------------------ completion notice

CDanjuWanchengDlg::CDanjuWanchengDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("完成"));
    m_label = new QLabel(this);
    m_check = new QCheckBox(QStringLiteral("以后不再提示"), this);
    // clicked comes from the user only; ticking the box from code would not write to the database.
    connect(m_check, &QCheckBox::clicked, this, [this] { OnNoMorePrompt(); });
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The finished document's tick stands left of the message.
    auto* message = new QHBoxLayout;
    message->addWidget(dialogPicture(this, navart::Glyph::Done, QColor(0x2e, 0x8b, 0x57), 32));
    message->addWidget(m_label, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(message);
    auto* row = new QHBoxLayout;
    row->addWidget(m_check);
    row->addStretch();
    row->addWidget(ok);
    v->addLayout(row);
}

int CDanjuWanchengDlg::DoModal()
{
    m_label->setText(m_strText);
    return exec();
}

// The UPDATE needs the row that showAfterPosting inserts beforehand; without it no row matches and
// the choice is not kept.
void CDanjuWanchengDlg::OnNoMorePrompt()
{
    m_bNoMore = m_check->isChecked() ? 1 : 0;
    // Unticking again changes nothing: the switch stays off.
    if (m_bNoMore == 1
        && !m_conn.ExecuteSQL(Sql("UPDATE dian.tishi SET caozuo=1 WHERE lei=:lei AND userid=:userid").bind("lei", m_strLei)))
        prompt::error(m_conn.lastError());
}

void CDanjuWanchengDlg::showAfterPosting(const QString& kind, const QString& text, QWidget* parent)
{
    CAdoConn conn;
    // The first notice of a kind creates its switch at 0. On later calls the conflict clause
    // leaves the row alone, so a 1 set by the tick box survives.
    conn.ExecuteSQL(Sql("INSERT INTO dian.tishi (userid, lei, caozuo) VALUES (:userid, :lei, 0) ON CONFLICT DO NOTHING").bind("lei", kind));
    // If no value comes back it converts to 0, so the notice is shown rather than lost.
    const QVariant off = conn.Scalar(Sql("SELECT caozuo FROM dian.tishi WHERE lei=:lei AND userid=:userid").bind("lei", kind));
    if (off.toInt() == 1)
        return;
    CDanjuWanchengDlg dlg(parent);
    dlg.m_strLei = kind;
    dlg.m_strText = text;
    dlg.DoModal();
}

// ------------------------------------------------------------------ template name

CDanMobanDlg::CDanMobanDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("模板名称"));
    m_edit = new QLineEdit(this);
    limitToColumn(m_edit, QStringLiteral("moban"), QStringLiteral("ming"));
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CDanMobanDlg::OnOK);
    auto* row = new QHBoxLayout(this);
    row->addWidget(new QLabel(QStringLiteral("模板名称:"), this));
    row->addWidget(m_edit, 1);
    row->addWidget(ok);
    m_strName = doc::proposeTemplateName(m_conn);
    m_edit->setText(m_strName);
    // The proposal is selected whole, so typing replaces it and Enter accepts it.
    m_edit->selectAll();
}

int CDanMobanDlg::DoModal() { return exec(); }

void CDanMobanDlg::OnOK()
{
    // Set before the check, so after a refusal it holds the refused text; it counts as a result
    // only once DoModal returns Accepted.
    m_strName = m_edit->text();
    const QString refusal = doc::templateNameRefusal(m_conn, m_strName);
    if (!refusal.isEmpty()) {
        prompt::warning(refusal);
        m_edit->setFocus();
        return;
    }
    accept();
}

// ------------------------------------------------------------------ unsaved-document prompt

CXunwenDlg::CXunwenDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(prompt::kAsk);
    auto* save = new QPushButton(QStringLiteral("保存为草稿"), this);
    auto* discard = new QPushButton(QStringLiteral("废弃退出"), this);
    auto* back = new QPushButton(QStringLiteral("返回修改"), this);
    // Enter therefore keeps the work as a draft rather than discarding it.
    save->setDefault(true);
    save->setObjectName(QStringLiteral("save"));
    discard->setObjectName(QStringLiteral("discard"));
    back->setObjectName(QStringLiteral("back"));
    connect(save, &QPushButton::clicked, this, [this] { choose(SaveDraft); });
    connect(discard, &QPushButton::clicked, this, [this] { choose(Discard); });
    connect(back, &QPushButton::clicked, this, [this] { choose(GoBack); });
    // The question's icon beside the sentence, the three choices below.
    QLabel* icon = dialogPicture(this, QStyle::SP_MessageBoxQuestion, 32, "icon");
    auto* ask = new QHBoxLayout;
    ask->addWidget(icon);
    ask->addWidget(new QLabel(doc::msg::kUnsaved, this), 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(ask);
    auto* row = new QHBoxLayout;
    row->addWidget(save);
    row->addWidget(discard);
    row->addWidget(back);
    v->addLayout(row);
}

// The choice is stored before the dialog closes because callers read choice() and not the exec
// result, which cannot tell a draft from a discard. Closing with Esc never comes through here and
// leaves the initial GoBack, so nothing is lost.
void CXunwenDlg::choose(Choice c)
{
    m_choice = c;
    if (c == GoBack)
        reject();
    else
        accept();
}
