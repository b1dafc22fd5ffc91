#pragma once
// The warehouse dialog "仓库信息" and the store dialog "门店信息". They gather
// the fields and call the place services, which check, write and refuse.
// A dialog opened from its list (m_strFrom empty) stays open after an add
// with cleared fields and tells the list through onSaved; from elsewhere it
// closes with OK after one save.
#include <QDialog>
#include <functional>
class QLineEdit;
class QPlainTextEdit;
class QCheckBox;
class QComboBox;
class QLabel;

class CCangkuDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCangkuDlg(QWidget* parent = nullptr);
    QString m_strMode = QStringLiteral("add");  // "add" or "edit"
    QString m_strId;                            // ckid to edit
    QString m_strFrom;                          // "" list, "bDlg" picker
    std::function<void()> onSaved;              // the list's refresh after an add
    qint64 savedKey() const { return m_saved; }
    int DoModal();
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* telEdit() const { return m_tel; }
    QPlainTextEdit* addressEdit() const { return m_dizhi; }
    QCheckBox* bindBox() const { return m_bind; }
public Q_SLOTS:
    void OnOK();

private:
    QLineEdit* m_name;
    QLineEdit* m_tel;
    QPlainTextEdit* m_dizhi;
    QCheckBox* m_bind;
    qint64 m_saved = 0;
};

class CShangdianDlg : public QDialog {
    Q_OBJECT
public:
    explicit CShangdianDlg(QWidget* parent = nullptr);
    QString m_strMode = QStringLiteral("add");  // "add", "edit" or "shibie"
    QString m_strId;
    QString m_strFrom;     // "" list, "bDlg" picker, "dlg" employee dialog
    QString m_strCaption;  // heading label
    std::function<void()> onSaved;
    qint64 savedKey() const { return m_saved; }
    int DoModal();
    QLineEdit* nameEdit() const { return m_name; }
    QComboBox* storeCombo() const { return m_combo; }
    QLabel* heading() const { return m_heading; }
    QLineEdit* telEdit() const { return m_tel; }
    QPlainTextEdit* addressEdit() const { return m_dizhi; }
public Q_SLOTS:
    void OnOK();
    void OnSelchangeStore(int index);
    void reject() override;  // ignored while this computer must be bound

private:
    QLabel* m_heading;
    QLineEdit* m_name;
    QComboBox* m_combo;
    QLineEdit* m_tel;
    QPlainTextEdit* m_dizhi;
    qint64 m_saved = 0;
};

// Start-up: the store dialog in mode "shibie" with the heading "确认本地商店信息".
// True when this computer is bound to a store afterwards.
bool confirmStoreOfThisComputer(QWidget* parent = nullptr);
