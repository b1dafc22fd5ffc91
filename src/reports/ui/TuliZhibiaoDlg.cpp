/*
 * Offers two measures in a combo box and gives the chosen one back as text, which the caller
 * compares with the constant that filled the box.
 */
#include "reports/ui/TuliZhibiaoDlg.h"

#include "reports/MonthlySales.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

CTuliZhibiaoDlg::CTuliZhibiaoDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("图例显示指标选择"));
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("显示曲线图:"), this));
    m_comboMeasure = new QComboBox(this);
    m_comboMeasure->addItems({monthlysales::kByQuantity, monthlysales::kByAmount});
    m_comboMeasure->setCurrentIndex(0);
    lay->addWidget(m_comboMeasure, 1);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    lay->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Copied before accept() so that the text is there when exec() returns; after a cancel
        // m_strMeasure stays as it was.
        m_strMeasure = m_comboMeasure->currentText();
        accept();
    });
}

int CTuliZhibiaoDlg::DoModal() { return exec(); }
