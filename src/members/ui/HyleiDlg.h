#pragma once
// "会员卡类型设置": a card type's name, its discount (ticked, 100 %) and its
// points rule (off; 1 point per 1 spent), the ratio worked out as it is
// typed, and a note. Added from the card type list it stays open for the
// next type; added from the member dialog it closes with the new type.
#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

class CHyleiDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHyleiDlg(QWidget* parent = nullptr);
    QString m_strMode = QStringLiteral("add");  // "add" or "edit"
    QString m_strHylid;                         // the type edited; the new type after an add
    QString m_strFrom;                          // "" the list, "pDlg" the member dialog
    std::function<void()> onSaved;              // the list refreshes after each add
    qint64 savedKey() const { return m_saved; }
    int DoModal();

    QLineEdit* nameEdit() const { return m_lei; }
    QCheckBox* discountBox() const { return m_zhekou; }
    QLineEdit* percentEdit() const { return m_percent; }
    QCheckBox* pointsBox() const { return m_jifen; }
    QLineEdit* unitEdit() const { return m_unit; }
    QLineEdit* earnedEdit() const { return m_earned; }
    QLineEdit* ratioEdit() const { return m_bili; }
    QPlainTextEdit* noteEdit() const { return m_beizhu; }

public Q_SLOTS:
    void OnOK();

private:
    void showRatio();
    void enableRules();
    void clearForm();
    QLineEdit* m_lei;
    QCheckBox* m_zhekou;
    QLineEdit* m_percent;
    QCheckBox* m_jifen;
    QLineEdit* m_unit;
    QLineEdit* m_earned;
    QLineEdit* m_bili;
    QPlainTextEdit* m_beizhu;
    qint64 m_saved = 0;
};
