#pragma once
// The workbook of an import, read like a database: Connect() opens the file
// named by theApp.m_bstrExcelPath and GetRecordSet() returns the rows of its
// first sheet, all columns text, the first row giving the column names.
//
//     theApp.m_bstrExcelPath = dlg.m_strPath;
//     m_connExcel.Connect();
//     CRecordset rs = m_connExcel.GetRecordSet();   // or GetRecordSet("SELECT * FROM [Sheet1$]")
//
// The sheet is loaded into a private in-memory table named after it with a
// "$" ("Sheet1$"), so statements written for the old text driver still run.
#include "controls/ExcelReader.h"
#include "data/Recordset.h"
#include "data/Sql.h"

#include <QString>

class CAdoConnExcel {
public:
    CAdoConnExcel();
    ~CAdoConnExcel();
    CAdoConnExcel(const CAdoConnExcel&) = delete;
    CAdoConnExcel& operator=(const CAdoConnExcel&) = delete;

    // Opens theApp.m_bstrExcelPath; a file that cannot be read shows its message.
    void Connect();
    // Opens `path` without showing anything; false with the reason in lastError().
    bool open(const QString& path);
    bool isConnected() const { return m_connected; }
    void Close();

    CRecordset GetRecordSet();  // the first sheet, in sheet order
    CRecordset GetRecordSet(const Sql& sql);
    QString sheetName() const { return m_sheet; }
    QString lastError() const { return m_lastError; }

private:
    QString m_name;  // connection name of the in-memory table
    QString m_sheet;
    QString m_lastError;
    bool m_connected = false;
};
