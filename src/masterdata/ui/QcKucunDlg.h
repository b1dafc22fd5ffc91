#pragma once
// "期初库存": the opening stock of one product in one warehouse. Quantity,
// unit cost and total cost are linked while the user types (the arithmetic
// is the core's); "自动获得上次数据" makes new products start with the figures
// of the product entered before. The save goes through the core, which keeps
// the product's overall row equal to the sum of its warehouses.
#include <QDialog>

class CElidedLabel;
class QCheckBox;
class QLineEdit;

class CQcKucunDlg : public QDialog {
    Q_OBJECT
public:
    explicit CQcKucunDlg(QWidget* parent = nullptr);
    // Loads what the mode asks for and runs the dialog; Rejected without
    // showing it when the product's opening row is gone.
    int DoModal();

    QString m_strMode;    // "edit" from the opening stock list; empty for a new product
    QString m_strQckcid;  // the product's opening row
    QString m_strSpid;
    QString m_strCkid;    // the warehouse of mode "edit"
    QString m_strSpming, m_strBianma, m_strHuohao, m_strGuige, m_strFguige, m_strQuan, m_strChandi;
    QString m_strCangku;  // the warehouse's name
    QString m_strKucun = QStringLiteral("1");
    QString m_strJia = QStringLiteral("0");
    QString m_strZonge = QStringLiteral("0");
    bool m_bAutoLast = false;

    QLineEdit* quantityEdit() const { return m_kucun; }
    QLineEdit* priceEdit() const { return m_jia; }
    QLineEdit* amountEdit() const { return m_zonge; }
    QCheckBox* autoLastBox() const { return m_autoLast; }

public Q_SLOTS:
    void OnOK();
    void OnChangeQuantity();
    void OnChangePrice();
    void OnChangeAmount();
    void OnAutoLastData();

private:
    void readControls();
    void showMembers();
    CElidedLabel* m_values[8] = {};
    QLineEdit* m_kucun;
    QLineEdit* m_jia;
    QLineEdit* m_zonge;
    QCheckBox* m_autoLast;
};
