#pragma once
// "商品信息": enter or change one product. It shows the price arithmetic as
// it is typed (ProductPrices), lets the category be chosen in "类别设置",
// offers the unit and auxiliary-category pick lists, and saves through the
// product service. From the list an add stays open (fields kept when
// "复制新增" is ticked); from the picker and in edit it closes after the save.
#include "masterdata/Products.h"
#include <QDialog>
#include <QHash>
#include <utility>
#include <functional>
#include <optional>
class QLineEdit;
class QComboBox;
class QCheckBox;
class QPushButton;
class QFormLayout;
class QLabel;

class CShangpinDlg : public QDialog {
    Q_OBJECT
public:
    explicit CShangpinDlg(QWidget* parent = nullptr);
    QString m_strMode = QStringLiteral("add");  // "add" or "edit"
    QString m_strFrom;                          // "bDlg" from the picker
    bool m_bFromCopy = false;
    products::Product m_product;                // the fields handed in and saved
    std::function<void()> onAdded;              // the list's refresh, newest first
    // Opening stock of a product added before the books are opened, for one
    // warehouse (set by the opening-stock screens; nothing happens without
    // it). True when the figures were saved, false when the entry was left.
    static std::function<bool(QWidget* parent, const products::Product&, qint64 qckcid, const QString& warehouse)>
        openingStockEntry;

    int DoModal();
    QLineEdit* edit(const QString& field) const;  // "spming", "linshou", ...
    QComboBox* unitCombo() const { return m_danwei; }
    QComboBox* auxCombo() const { return m_fguige; }
    QCheckBox* roundBox() const { return m_round; }
    QCheckBox* copyBox() const { return m_copy; }
public Q_SLOTS:
    void OnSave();
    void OnPickCategory();
    void OnClearFguige();
    void OnClearDanwei();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showOptionalFields();
    void toFields();
    void fromFields();
    void loadLists();
    void afterAdd(const products::Added& added);
    // The warehouse of a follow-up: the only one (or the default name when
    // there is none), else the one picked; nullopt when the picker was left.
    std::optional<QString> chooseWarehouse();
    QHash<QString, QLineEdit*> m_edits;
    QComboBox* m_danwei;
    QComboBox* m_fguige;
    QCheckBox* m_round;
    QCheckBox* m_copy;
    QPushButton* m_settings;
    QLabel* m_auxHint;  // shown when editing only
    // column -> the form (辅助信息 or 定价信息 inside it) and the field of an optional group
    QHash<QString, std::pair<QFormLayout*, QWidget*>> m_optionRows;
    bool m_filling = false;
};
