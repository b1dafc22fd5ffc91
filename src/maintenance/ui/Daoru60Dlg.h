#pragma once
// "从Tavrin6.0导入": the older edition's server, password and database;
// connects, asks, then imports off the window thread. The password is used
// for the connection only and is not kept once the dialog closes.
#include "maintenance/OlderImport.h"

#include <QDialog>
#include <functional>

class QLineEdit;

class CDaoru60Dlg : public QDialog {
    Q_OBJECT
public:
    explicit CDaoru60Dlg(QWidget* parent = nullptr);
    int DoModal() { return exec(); }

    QLineEdit* serverEdit() const { return m_editServer; }
    QLineEdit* passwordEdit() const { return m_editPassword; }
    QLineEdit* databaseEdit() const { return m_editDatabase; }

    // Where the older tables come from (the SQL Server by default); tests
    // give a stand-in.
    std::function<olderimport::Source(const QString& server, const QString& database, const QString& user,
                                      const QString& password)>
        makeSource = olderimport::sqlServer;

public Q_SLOTS:
    void OnOK();
    void done(int result) override;

private:
    QLineEdit* m_editServer = nullptr;
    QLineEdit* m_editPassword = nullptr;
    QLineEdit* m_editDatabase = nullptr;
};
