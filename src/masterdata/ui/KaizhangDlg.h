#pragma once
// "开账": the one-time opening of the books. Opened from the menu and from
// every posting while the books are closed; its "开账" tests the right
// 期初开账 (operate) itself and opens the books through the core in one unit.
#include <QDialog>

class CKaizhangDlg : public QDialog {
    Q_OBJECT
public:
    explicit CKaizhangDlg(QWidget* parent = nullptr);
    int DoModal() { return exec(); }
public Q_SLOTS:
    void OnOK();
};

// The one way every caller (menu, postings, top-up) runs the dialog.
void runKaizhangDlg(QWidget* parent);
