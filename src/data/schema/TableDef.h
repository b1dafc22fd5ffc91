#pragma once
// The description of a table from which the DDL of both engines is made.
// Kinds carry the meaning of a column; the DDL decides the physical type.
#include <QList>
#include <QString>
#include <QStringList>

namespace schema {

enum class Kind {
    Key,       // identity key given by the database
    Account,   // the account column (userid / yhid): BIGINT NOT NULL
    Id,        // id of another row (0 = none)
    Text,      // short text
    Memo,      // longer text (notes, message texts)
    Amount,    // money, exact to the cent
    Price,     // money per unit, six decimals
    Quantity,  // units, four decimals
    Percent,   // percent with two decimals
    Int,       // whole number: flags, counts, levels, years
    Number,    // other numeric value, four decimals
    DateTime,  // server time on insert unless the writer gives one
    Date,      // a day
    Blob,      // picture bytes
};

struct Column {
    QString name;
    Kind kind = Kind::Text;
    int width = 0;  // Text: character width on PostgreSQL (0: default)
};

// The characters a text column keeps (VARCHAR(n) on PostgreSQL); 0 for a
// column that holds no text. Editors and saves limit what they write to it,
// so that both engines keep the same texts.
inline int textWidth(const Column& c)
{
    if (c.kind == Kind::Memo)
        return 2000;
    if (c.kind == Kind::Text)
        return c.width > 0 ? c.width : 200;
    return 0;
}

struct Index {
    QStringList columns;
    bool unique = false;
    QString where;  // partial index condition (same text on both engines)
    QString name;   // made from the table and columns when empty
};

struct Table {
    QString catalog;  // "dian", "yonghu", "duanxin", "zdq"; empty for local files
    QString name;
    QList<Column> columns;
    QString key;             // identity key column; empty when primaryKey is used
    QStringList primaryKey;  // explicit composite key of tables without identity
    QString account;         // "userid" / "yhid" where rows belong to an account
    QList<Index> indexes;
    // Text columns whose "contains" searches a trigram index answers (central
    // databases only; see TextIndex.h).
    QStringList textSearch;
    // Text columns whose "contains" searches of one or two characters a piece
    // index answers (central databases only; see PieceIndex.h).
    QStringList pieceSearch;

    QString qualified() const { return catalog.isEmpty() ? name : catalog + QLatin1Char('.') + name; }
    const Column* column(const QString& n) const
    {
        for (const Column& c : columns)
            if (c.name == n)
                return &c;
        return nullptr;
    }
    QStringList columnNames() const
    {
        QStringList l;
        for (const Column& c : columns)
            l << c.name;
        return l;
    }
};

// Short builders that keep the table lists readable.
inline Column key(const QString& n) { return {n, Kind::Key}; }
inline Column acct(const QString& n = QStringLiteral("userid")) { return {n, Kind::Account}; }
inline Column id(const QString& n) { return {n, Kind::Id}; }
inline Column txt(const QString& n, int width = 0) { return {n, Kind::Text, width}; }
inline Column memo(const QString& n) { return {n, Kind::Memo}; }
inline Column amt(const QString& n) { return {n, Kind::Amount}; }
inline Column price(const QString& n) { return {n, Kind::Price}; }
inline Column qty(const QString& n) { return {n, Kind::Quantity}; }
inline Column pct(const QString& n) { return {n, Kind::Percent}; }
inline Column integer(const QString& n) { return {n, Kind::Int}; }
inline Column num(const QString& n) { return {n, Kind::Number}; }
inline Column dt(const QString& n) { return {n, Kind::DateTime}; }
inline Column day(const QString& n) { return {n, Kind::Date}; }
inline Column blob(const QString& n) { return {n, Kind::Blob}; }

inline Index uniq(const QStringList& cols, const QString& where = QString()) { return {cols, true, where, {}}; }
inline Index idx(const QStringList& cols) { return {cols, false, {}, {}}; }

// A table keyed by its first column, its rows owned by the `account` column.
inline Table table(const QString& catalog, const QString& name, QList<Column> cols, const QString& account,
                   QList<Index> indexes = {})
{
    Table t;
    t.catalog = catalog;
    t.name = name;
    t.columns = std::move(cols);
    t.key = t.columns.first().name;
    t.account = account;
    t.indexes = std::move(indexes);
    return t;
}
// A table of the store catalog "dian", owned by `userid`.
inline Table store(const QString& name, QList<Column> cols, QList<Index> indexes = {})
{
    return table(QStringLiteral("dian"), name, std::move(cols), QStringLiteral("userid"), std::move(indexes));
}

// The tables of each database, in creation order.
const QList<Table>& storeTables();    // catalog dian
const QList<Table>& accountTables();  // catalog yonghu
const QList<Table>& smsTables();      // catalog duanxin
const QList<Table>& cloudTables();    // catalog zdq
QList<Table> centralTables();         // all four
const Table* findStoreTable(const QString& name);
// textWidth() of a column of a store table ("shangpin" or "dian.shangpin");
// 0 when the table or the column is unknown or holds no text.
int storeTextWidth(const QString& table, const QString& column);

// Local SQLite files.
QList<Table> qtsysTables();    // the templates first-run copies (store tables without userid)
QList<Table> printTables();    // the style table biao
QList<Table> archiveTables();  // copied store tables plus the closing tables
}
