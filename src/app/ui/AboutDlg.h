#pragma once
#include <QDialog>

// The version box of the help menu.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("版本信息");
    static inline const QString kProduct = QStringLiteral("Tavrin进销存云8");

    explicit CAboutDlg(QWidget* parent = nullptr);
};
