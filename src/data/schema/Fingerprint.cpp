#include "data/Schema.h"
#include "data/schema/Migrator.h"
#include "data/schema/PieceIndex.h"
#include "data/schema/TextIndex.h"

#include <QCryptographicHash>

namespace schema {

QString centralFingerprint()
{
    // The statements the upgrade would run on an empty server of each engine:
    // a changed name, kind, width, key, index or trigger changes the text.
    QStringList ddl;
    for (const Engine e : {Engine::PostgreSQL, Engine::SQLite}) {
        ddl << numbersSql(QStringLiteral("dian"), e);
        for (const Table& t : centralTables()) {
            ddl << createTableSql(t, e, Flavour::Central);
            for (const Index& i : effectiveIndexes(t, e, Flavour::Central))
                ddl << createIndexSql(t, i, e);
            if (!t.textSearch.isEmpty())
                ddl << textIndexSql(t, e, QStringLiteral("public"));
            if (!t.pieceSearch.isEmpty())
                ddl << pieceIndexSql(t, e) << pieceCountSql(t, e);
        }
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(ddl.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}
}
