/*
 * Collects a name and the keep option for a period-end closing, then hands both to the closing
 * functions. OnOK is the whole flow: check the name, run the closing on a worker thread while
 * progress is reported, then show either the failure texts or an offer to view the result. The
 * local result object carries the outcome from the worker back to the dialog.
 */
#include "maintenance/ui/ZhazhangDlg.h"
#include "app/Prompt.h"
#include "controls/ui/OffThreadJob.h"
#include "maintenance/Closing.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CZhazhangDlg::CZhazhangDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(closing::kTitle);
    auto* lay = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("扎帐的名称:"), this));
    m_editMing = new QLineEdit(this);
    m_editMing->setObjectName(QStringLiteral("m_editMing"));
    m_editMing->setMaxLength(100);
    nameRow->addWidget(m_editMing, 1);
    lay->addLayout(nameRow);

    auto* notes = new QGroupBox(QStringLiteral("注意事项"), this);
    auto* notesLay = new QVBoxLayout(notes);
    for (const char* note : {"1 扎帐后的数据与账目不允许修改和删除",
                             "2 扎帐后该帐套下现有的所有操作单据信息都将保存至扎帐列表中",
                             "3 扎帐后该帐套下所有操作单据都将被清除,您可开始新的账目",
                             "4 扎帐后,期末数据将自动作为新开账目的期初数据",
                             "5 扎帐后的商品信息,财务科目及相关会员资料不会丢失",
                             "6 扎帐是很重要的财务操作,扎帐过程中请保证系统的稳定,病毒或软件,系统冲突及其他不可测原因都可能影响扎帐数据的准确性"}) {
        auto* l = new QLabel(QString::fromUtf8(note), notes);
        l->setWordWrap(true);
        notesLay->addWidget(l);
    }
    // About 30 characters a line; the dialog takes the height the wrapped
    // notes need at that width.
    notes->setFixedWidth(notes->fontMetrics().horizontalAdvance(QStringLiteral("扎")) * 30);
    lay->addWidget(notes);

    auto* options = new QGroupBox(QStringLiteral("操作选项"), this);
    auto* optionsLay = new QVBoxLayout(options);
    m_checkKeep = new QCheckBox(QStringLiteral("保留单据模板和订单"), options);
    m_checkKeep->setObjectName(QStringLiteral("m_checkKeep"));
    m_checkKeep->setChecked(true);  // at every opening, also for a re-run
    optionsLay->addWidget(m_checkKeep);
    lay->addWidget(options);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("扎帐"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CZhazhangDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog keeps the size its layout asks for, so the user cannot resize it and the wrapped
    // notes are not cut off.
    lay->setSizeConstraint(QLayout::SetFixedSize);
}

void CZhazhangDlg::setName(const QString& name) { m_editMing->setText(name); }

void CZhazhangDlg::OnOK()
{
    const QString name = m_editMing->text();  // as typed: blanks are a name
    // Any answer but Run leaves the dialog open with the cursor in the name, ready for another
    // try.
    if (closing::check(name) != closing::Start::Run) {
        m_editMing->setFocus();
        return;
    }
    // Read here, before the job starts, because Qt widgets may be used only from the GUI thread.
    const bool keep = m_checkKeep->isChecked();
    closing::Result result;
    // The job captures name, keep and result by reference, and result is read right after this
    // call. Both rest on runOffThread returning only once the job has ended.
    runOffThread(this, closing::kPreparing, [&](const JobReport& report) {
        result = closing::run(name, keep, [&](const QString& text, qint64 done, qint64 total) {
            report(text, done, total);
            return true;
        });
    });
    // An error and a warning may both be set and are then shown in that order. The return keeps
    // the dialog open, so the typed name and the option survive.
    if (!result.ok) {
        if (!result.error.isEmpty())
            prompt::error(result.error);
        if (!result.warning.isEmpty())
            prompt::warning(result.warning);
        return;
    }
    if (prompt::yes(closing::kDone))
        closing::showInViewer(result.zzid);
    // A finished closing also ends with reject, so DoModal's return value does not tell success
    // from Cancel.
    reject();
}
