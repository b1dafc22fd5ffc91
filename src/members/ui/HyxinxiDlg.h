#pragma once
// "会员信息对话框": a member's card number, card type (with "添加" for a new
// type), holder and initials, phone, address, identity number, birthday in
// the solar or the lunar calendar, totals, void flag and note.
//
// Up, Down and Enter move the focus (Enter presses a focused button) and Esc
// does not close it. Added from the member list it stays open for the next
// member; added from the picker it closes with the new member's key.
#include "members/Members.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CHyxinxiDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHyxinxiDlg(QWidget* parent = nullptr);
    QString m_strMode = QStringLiteral("add");  // "add" or "edit"
    QString m_strHyid;                          // the member edited; the new member after an add
    QString m_strFrom;                          // "" the member list, "bDlg" the picker
    std::function<void()> onSaved;              // the list refreshes after each add
    qint64 savedKey() const { return m_saved; }
    int DoModal();

    QLineEdit* edit(const QString& column) const;  // bianhao ming dianhua pinyin dizhi zheng jine yfjine jifen
    QComboBox* cardTypeCombo() const { return m_lei; }
    QPushButton* addTypeButton() const { return m_addType; }
    QDateEdit* birthEdit() const { return m_birth; }
    QLineEdit* lunarText() const { return m_lunar; }  // shown in the date's place while "农历" is ticked
    QCheckBox* lunarBox() const { return m_nong; }
    QCheckBox* voidBox() const { return m_zuofei; }
    QPlainTextEdit* noteEdit() const { return m_beizhu; }

public Q_SLOTS:
    void OnOK();
    void OnAddCardType();
    void OnLunar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void fillCardTypes(qint64 select);
    void showLunar(const QString& text);
    void clearForm();
    QLineEdit *m_bianhao, *m_ming, *m_dianhua, *m_pinyin, *m_dizhi, *m_zheng, *m_jine, *m_yfjine, *m_jifen;
    QComboBox* m_lei;
    QPushButton* m_addType;
    QDateEdit* m_birth;
    QLineEdit* m_lunar;
    QCheckBox* m_nong;
    QCheckBox* m_zuofei;
    QPlainTextEdit* m_beizhu;
    QDate m_dtSaved;  // the birth date shown when the dialog opened
    members::Member m_opened;
    qint64 m_saved = 0;
};
