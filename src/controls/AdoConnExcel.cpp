/*
 * Loads a worksheet into a private in-memory SQLite table and answers queries from it. open()
 * reads the file through excel::readSheet(), creates a table of text columns and inserts the rows;
 * both GetRecordSet() forms then select from it. The table exists as long as the named connection,
 * so Close() or another open() discards it. Connect() and the query form taking Sql show their
 * errors, while open() just keeps them in m_lastError.
 */
#include "controls/AdoConnExcel.h"

#include "app/MirlApp.h"
#include "app/Prompt.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QString quoted(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}
}

CAdoConnExcel::CAdoConnExcel()
{
    // Qt keeps connections by name for the whole program, so a running number gives each object
    // its own table.
    static QAtomicInt serial;
    m_name = QStringLiteral("mirl_excel_%1").arg(serial.fetchAndAddRelaxed(1));
}

CAdoConnExcel::~CAdoConnExcel() { Close(); }

void CAdoConnExcel::Close()
{
    m_connected = false;
    if (QSqlDatabase::contains(m_name)) {
        // The handle from database() is a temporary that is gone at the end of this statement;
        // removeDatabase() needs the connection free of handles.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
}

void CAdoConnExcel::Connect()
{
    if (!open(theApp.m_bstrExcelPath))
        prompt::info(m_lastError);
}

bool CAdoConnExcel::open(const QString& path)
{
    // The old sheet goes first, so a failed open leaves the object unconnected rather than showing
    // earlier rows.
    Close();
    ExcelSheet sheet;
    if (!excel::readSheet(path, &sheet, &m_lastError))
        return false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open()) {
            m_lastError = db.lastError().text();
            return false;
        }
        m_sheet = sheet.name;
        // Column names may repeat in a sheet; the table needs them unique.
        QStringList names;
        // SQLite compares column names without case, hence the same here: "Name", "name", "Name"
        // become "Name", "name1", "Name2".
        for (const QString& c : sheet.columns) {
            QString n = c;
            for (int k = 1; names.contains(n, Qt::CaseInsensitive); ++k)
                n = c + QString::number(k);
            names.append(n);
        }
        QStringList defs, marks;
        for (const QString& n : names) {
            defs.append(quoted(n) + QStringLiteral(" TEXT"));
            marks.append(QStringLiteral("?"));
        }
        QSqlQuery q(db);
        const QString table = quoted(m_sheet + QLatin1Char('$'));
        // A sheet without columns gets no table, yet the open succeeds; GetRecordSet() then finds
        // nothing to select.
        if (!names.isEmpty() && !q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(QLatin1Char(','))))) {
            m_lastError = q.lastError().text();
            return false;
        }
        // One transaction around the inserts spares SQLite a commit per row and lets a failure
        // undo them together.
        db.transaction();
        if (!names.isEmpty())
            q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QLatin1Char(','))));
        for (const QStringList& row : sheet.rows) {
            // readSheet() pads rows to the number of columns, so each placeholder gets a value.
            for (int c = 0; c < row.size(); ++c)
                q.bindValue(c, row[c]);
            if (!q.exec()) {
                m_lastError = q.lastError().text();
                db.rollback();
                return false;
            }
        }
        db.commit();
    }
    m_connected = true;
    return true;
}

CRecordset CAdoConnExcel::GetRecordSet()
{
    if (!m_connected)
        return {};
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoted(m_sheet + QLatin1Char('$'))))) {
        // A sheet without a heading row has no table: no rows.
        CRecordset empty;
        return empty;
    }
    return CRecordset::fromQuery(q);
}

CRecordset CAdoConnExcel::GetRecordSet(const Sql& sql)
{
    if (!m_connected) {
        m_lastError = QStringLiteral("没有打开EXCEL文件!");
        prompt::info(m_lastError);
        return {};
    }
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.prepare(sql.text());
    for (const auto& b : sql.binds())
        q.bindValue(b.first, b.second);
    if (!q.exec()) {
        m_lastError = q.lastError().text();
        prompt::info(m_lastError);
        return {};
    }
    return CRecordset::fromQuery(q);
}
