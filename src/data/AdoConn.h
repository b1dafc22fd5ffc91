#pragma once
// One connection class per database. Owners keep them as members; they open
// their database on first use and, unlike the old classes, try again on the
// next use after a failed open.
//
// Every value is bound (Sql::bind). Statements on the store database must
// filter or fill the account with the placeholder :userid, which the class
// binds itself; a statement without it is refused.
#include "data/ConnectionSettings.h"
#include "data/Recordset.h"
#include "data/RowSet.h"
#include "data/Sql.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QSqlError;
class QSqlQuery;
class QSqlRecord;

class AdoConnBase {
public:
    virtual ~AdoConnBase() = default;

    // Opens (or reopens) the database; sets the application's flag.
    void Connect();
    bool isConnected() const;

    CRecordset GetRecordSet(const Sql& sql);
    bool ExecuteSQL(const Sql& sql);
    // A write whose rows and count the caller does not read: inside a unit
    // on PostgreSQL it goes with the connection's next statement (or the
    // unit's commit) in one round trip, run by the server in its turn, and
    // its failure is reported by that statement; elsewhere it runs now.
    bool ExecuteLater(const Sql& sql);
    // First column of the first row, or an invalid QVariant.
    QVariant Scalar(const Sql& sql);
    // Runs a query on the statement the connection keeps prepared and hands it
    // to `read`, which steps through its rows (next(), value()) before it
    // returns: a page read straight into a model, without a recordset between.
    bool Read(const Sql& sql, const std::function<void(QSqlQuery&)>& read);
    // Reads a short result whole (a list's page) into `out`: on the
    // embedded store straight from SQLite (data/SqliteNative.h), elsewhere
    // through Read. The values are those Read's query gives.
    bool ReadRows(const Sql& sql, RowSet* out);
    // Streams the rows without keeping them; the callback returns false to stop.
    bool ForEach(const Sql& sql, const std::function<bool(const QSqlRecord&)>& row);
    // The first row made into a value by `make`; none without a row (or when
    // the read failed, which lastError() tells).
    template <class Make>
    auto First(const Sql& sql, Make make) -> std::optional<std::invoke_result_t<Make&, const QSqlRecord&>>
    {
        std::optional<std::invoke_result_t<Make&, const QSqlRecord&>> found;
        ForEach(sql, [&](const QSqlRecord& r) {
            found = make(r);
            return false;
        });
        return found;
    }
    // Adds one row and returns the key the database gave it (0 on failure).
    qint64 Insert(const QString& table, const QVariantMap& values, const QString& keyColumn);
    // Adds rows in as few statements as their column sets allow (one when
    // every row names the same columns); false on the first failure.
    bool InsertRows(const QString& table, const QList<QVariantMap>& rows);
    // The statements InsertRows runs, for a StatementBatch; false (and
    // nothing) when a table, column or text is refused.
    bool InsertRowsStatements(const QString& table, const QList<QVariantMap>& rows, QList<Sql>* statements);

    // A mark of the rows the connection can read in `catalogs` ("dian",
    // "yonghu", ...; none: in every catalog), taken now. With `since`, a
    // mark this connection took before, `*unchanged` tells whether the
    // engine proves that nothing of them was written between the two, by
    // this connection or any other, through the program or plain SQL: on
    // SQLite the two marks are equal (no file was written); on PostgreSQL
    // no transaction the first did not show wrote rows of the connection's
    // account, or of no account (of any account where the connection binds
    // none), in those catalogs (data/ChangeLog.h), so that other stores'
    // writes on a shared server prove nothing changed. None where the engine
    // cannot prove it (inside a transaction, say).
    virtual std::optional<QByteArray> changeMark(const QStringList& catalogs = {}, const std::optional<QByteArray>& since = {},
                                                 bool* unchanged = nullptr);

    QString lastError() const { return m_lastError; }
    // A connection of a reader on another thread: it shows nothing and
    // leaves the application's connected flag alone; its caller reads
    // lastError() and reports on the window thread.
    void setQuiet(bool quiet) { m_quiet = quiet; }
    bool quiet() const { return m_quiet; }
    bool lastErrorRetryable() const { return m_lastRetryable; }
    // The engine's code of the last statement's failure (QSqlError::nativeErrorCode);
    // empty for a failure of this class's own (a refused statement, no connection).
    QString lastErrorCode() const { return m_lastErrorCode; }
    int numRowsAffected() const { return m_rowsAffected; }

    QString connectionName() const;
    Engine engine() const;
    // The parameters one statement of a multi-row write takes at most.
    // SQLite finds each named parameter by walking the statement's list of
    // names, so a statement of n parameters costs n² there: its statements
    // stay short. PostgreSQL takes 65535.
    int parameterLimit() const { return engine() == Engine::SQLite ? 200 : 30000; }

protected:
    friend class StatementBatch;  // checks each of its statements as this class checks one
    explicit AdoConnBase(QString fixedName = QString()) : m_fixedName(std::move(fixedName)) {}

    virtual bool open(const QString& name, QString* error) = 0;
    virtual QString defaultName() const = 0;
    // Shown when Connect fails (empty: show nothing).
    virtual QString connectFailureText(const QString& providerText) const { return providerText; }
    virtual void setFlag(bool connected);
    // Refuses statements that break this database's rules.
    virtual bool admits(const Sql& sql, QString* why) const;
    virtual void bindImplicit(QSqlQuery&, const Sql&) const {}
    // ForEach runs on the statement the connection keeps prepared: on the
    // central store, whose tables do not change shape under a running
    // program. Elsewhere (the print file's tables are made anew with other
    // columns, which a kept statement of Qt's SQLite driver does not survive)
    // each ForEach prepares its own.
    virtual bool keepsReadsPrepared() const { return false; }
    virtual bool bindsAccount() const { return false; }
    // The account :userid is bound to, where bindsAccount().
    virtual QVariant accountValue() const { return {}; }

private:
    bool ensureOpen();
    // ensureOpen(), the failure reported when it cannot open.
    bool opened();
    // The statement passes admits(); else its refusal is reported.
    bool admitted(const Sql& sql);
    // The account's placeholder and value, which a statement's own binds do
    // not override, where the connection binds it (bindsAccount()).
    std::optional<QPair<QString, QVariant>> implicitAccount() const;
    // The statement run, or null after its failure was reported. On
    // PostgreSQL through libpq (data/PgNative.h), elsewhere (and for plain
    // texts) through Qt's driver. `stream`: rows fetched as they are stepped.
    std::shared_ptr<QSqlQuery> ran(const Sql& sql, bool stream);
    std::shared_ptr<QSqlQuery> native(const Sql& sql, bool stream, bool* handled);
    std::shared_ptr<QSqlQuery> prepared(const Sql& sql);
    std::shared_ptr<QSqlQuery> preparedToStep(const Sql& sql);
    bool keptPlain(const Sql& sql) const;
    bool run(const Sql& sql, QSqlQuery& q);
    void fail(const QString& text, bool retryable);
    void fail(const QSqlError& error);
    bool textsFit(const QString& table, const QVariantMap& values);

    QString m_fixedName;
    QString m_lastError;
    QString m_lastErrorCode;
    bool m_lastRetryable = false;
    int m_rowsAffected = 0;
    bool m_plain = false;  // the statement being run has no values to bind
    bool m_quiet = false;
};

// The central catalogs share this thread's central connection.
class CentralConn : public AdoConnBase {
protected:
    bool keepsReadsPrepared() const override { return true; }
    using AdoConnBase::AdoConnBase;
    bool open(const QString& name, QString* error) override;
    QString defaultName() const override;
};

class CAdoConn : public CentralConn {  // store database "dian"
public:
    explicit CAdoConn(QString connectionName = QString()) : CentralConn(std::move(connectionName)) {}
    // Account whose rows this object reads and writes; defaults to the signed-in one.
    void setUserId(const QString& id) { m_userId = id; }
    QString userId() const;

protected:
    bool admits(const Sql& sql, QString* why) const override;
    void bindImplicit(QSqlQuery& q, const Sql& sql) const override;
    bool bindsAccount() const override { return true; }
    QVariant accountValue() const override;

private:
    QString m_userId;
};

class CAdoConnYonghu : public CentralConn {  // account database "yonghu"
public:
    explicit CAdoConnYonghu(QString connectionName = QString()) : CentralConn(std::move(connectionName)) {}
    static QString failureText();

protected:
    QString connectFailureText(const QString&) const override { return failureText(); }
};

class CAdoConnDuanxin : public CentralConn {  // SMS database "duanxin"
public:
    explicit CAdoConnDuanxin(QString connectionName = QString()) : CentralConn(std::move(connectionName)) {}

protected:
    QString connectFailureText(const QString&) const override { return {}; }
    void setFlag(bool connected) override;  // clears the shared flag only
};

class CAdoConnZdq : public CentralConn {  // cloud-service database "zdq"
public:
    explicit CAdoConnZdq(QString connectionName = QString()) : CentralConn(std::move(connectionName)) {}
};

// The older edition's server, named by the user in the import dialog.
class CAdoConnServer : public AdoConnBase {
public:
    CAdoConnServer() = default;

protected:
    bool open(const QString& name, QString* error) override;
    QString defaultName() const override;
};

// Local SQLite files.
class CAdoConnQtsys : public AdoConnBase {  // settings template "Data/qtsys.db"
public:
    static QString path();

protected:
    bool open(const QString& name, QString* error) override;
    QString defaultName() const override;
};

class CAdoConnPrint : public AdoConnBase {  // print database "JQT_RIR_Print/print.db"
public:
    static QString path();

protected:
    bool open(const QString& name, QString* error) override;
    QString defaultName() const override;
};

class CAdoConnZhazhang : public AdoConnBase {  // a closing archive
public:
    static QString folder();  // ".../JQT_RIR_Data/backup/zhazhang/"
    static QString path();    // folder() + CMirlApp::m_strZhazhangFile

protected:
    bool open(const QString& name, QString* error) override;
    QString defaultName() const override;
    void setFlag(bool connected) override;
};
