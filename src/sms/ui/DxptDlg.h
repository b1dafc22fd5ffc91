#pragma once
// The SMS platform page: after the right "服务中心" (1) the account's page
// of the SMS service opens in the desktop browser. Nothing stays open here,
// so Enter closes nothing.
class QWidget;

class CDxptDlg {
public:
    explicit CDxptDlg(QWidget* /*parent*/ = nullptr) {}
    // True when the page was handed to the browser.
    bool DoModal();
};
