#pragma once
// The session log: when a sign-in ends, its operations go into a text file
// under the data folder's "Data/Logfile/", and the file's name is stored on
// the sign-in's own rizhi row (the login log screen opens it from there).
#include "data/AdoConn.h"

#include <QString>

class CRizhi {
public:
    virtual ~CRizhi() = default;

    // Writes the file of theApp's current sign-in. Database and file errors
    // are shown; false then. `writtenPath` receives the full path.
    bool WriteLogFile(QString* writtenPath = nullptr);

    // "Data/Logfile/" under the data folder.
    static QString folder();

private:
    qint64 signInRow();

    CAdoConnYonghu m_connYonghu;
};
