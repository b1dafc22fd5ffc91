#pragma once
// The local data folder of a store account: "JQT_RIR_Data" under the user's
// application data folder (settings, session logs, closing archives) and
// "JQT_RIR_Print" beside it (print database, report templates). The account
// keeps the chosen root in dian.xt_pan so that its computers agree where
// they can; a root that does not exist here falls back to this computer's.
#include <QString>

class CDataPan {
public:
    virtual ~CDataPan() = default;

    // Sets theApp.m_strDataRoot from the account's xt_pan row (adding the row
    // when missing) and fills the data folder from the shipped template when
    // its settings file is missing. False with *error on a database error.
    bool PrepareDataRoot(QString* error);
    // Fills the print folder from the shipped template when print.db is missing.
    bool PreparePrintFolder(QString* error);

    // Copies the contents of `source` into `target` (created when missing),
    // replacing files of the same name and keeping the target's others.
    static bool CopyFolder(const QString& source, const QString& target);

    // Folder of the templates installed with the program.
    static QString shareFolder();
};
