#pragma once
// "图例显示指标选择": which curve the monthly sales curve prints, by quantity
// or by amount. "确定" accepts; the close box and Esc cancel.
#include <QDialog>

class QComboBox;

class CTuliZhibiaoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTuliZhibiaoDlg(QWidget* parent = nullptr);

    int DoModal();
    QString m_strMeasure;  // the entry chosen, after Accepted

    QComboBox* measureCombo() const { return m_comboMeasure; }

private:
    QComboBox* m_comboMeasure;
};
