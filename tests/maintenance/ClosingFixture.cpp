/*
 * Fills the test database with the rows a closing must carry forward, keep or clear, and reads
 * back what it leaves in the archive folder. seed() lays plain SQL rows over the document
 * fixture's store, so the figures are known in advance, and hands back the two keys the checks
 * need. The archive readers work on the folder's files through a connection of their own, apart
 * from the store's.
 */
#include "maintenance/ClosingFixture.h"
#include "documents/DocFixture.h"
#include "data/AdoConn.h"
#include "data/Database.h"

#include <QDir>
#include <QSqlQuery>
#include <QtTest>

using namespace docfixture;

namespace closingfixture {
Ids seed()
{
    Ids out;
    seedStore();
    const docfixture::Ids d = docfixture::ids();
    CAdoConn c;
    out.kmid = c.Insert("dian.kemu", {{"userid", 1}, {"lei", QStringLiteral("收入")}, {"bianhao", "K5"}, {"kemu", QStringLiteral("其他收入")}}, "kmid");
    out.partner = d.supplier;
    const QString p = QString::number(d.product);
    // The account closes at 130: the opening 100 plus the 30 of SR-1, while SR-2 has hong=1 and
    // does not count. The three djjintui lines have quantities 1, 3 and 10, so a check can tell
    // from shu which of them is left.
    const QStringList rows = {
        QStringLiteral("INSERT INTO dian.qckemu (userid, kmid, jine) VALUES (1, %1, 100)").arg(out.kmid),
        "INSERT INTO dian.mingxi (userid, shouzhi, bianhao, lei, km_bianhao, jine, hong) VALUES (1, '收', 'SR-1', '收入', 'K5', 30, 0)",
        "INSERT INTO dian.mingxi (userid, shouzhi, bianhao, lei, km_bianhao, jine, hong) VALUES (1, '收', 'SR-2', '收入', 'K5', 20, 1)",
        QStringLiteral("UPDATE dian.danwei SET yshou=50 WHERE dwid=%1").arg(out.partner),
        "INSERT INTO dian.moban (userid, ming, lei) VALUES (1, 'M1', '进货单')",
        QStringLiteral("INSERT INTO dian.djjintui (userid, bianhao, lei, spid, shu, guozang) VALUES (1, 'M1', '进货单', %1, 1, '模')").arg(p),
        "INSERT INTO dian.caogao (userid, bianhao, lei) VALUES (1, 'JH-9', '进货单')",
        QStringLiteral("INSERT INTO dian.djjintui (userid, bianhao, lei, spid, shu, guozang) VALUES (1, 'JH-9', '进货单', %1, 3, '草')").arg(p),
        QStringLiteral("INSERT INTO dian.djjintui (userid, bianhao, lei, spid, shu, guozang) VALUES (1, 'JH-1', '进货单', %1, 10, '过')").arg(p),
        "INSERT INTO dian.dingdan (userid, lei, bianhao, wancheng) VALUES (1, '销售订单', 'DD-1', '否')",
        QStringLiteral("INSERT INTO dian.djdingdan (userid, bianhao, lei, spid, shu) VALUES (1, 'DD-1', '销售订单', %1, 1)").arg(p),
        "INSERT INTO dian.bianhao (userid, lei, bianhao) VALUES (1, '销售订单', 1)",
        "INSERT INTO dian.bianhao (userid, lei, bianhao) VALUES (1, '进货订单', 4)",
        "INSERT INTO dian.bianhao (userid, lei, bianhao) VALUES (1, '进货单', 1)",
        "INSERT INTO dian.liushui (userid, bianhao, lei) VALUES (1, 'JH-1', '进货单')",
        QStringLiteral("INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, ruku) VALUES (1, 'JH-1', %1, '进货单', 10)").arg(p),
        "INSERT INTO dian.hyczmx (userid, lei, bianhao, jine1) VALUES (1, '充值', 'CZ-1', 50)",
        "UPDATE dian.ygyeji SET shu=5, jine=80",
    };
    // qFail records the failure without leaving the loop, so each refused statement is reported
    // with its text.
    for (const QString& sql : rows)
        if (!exec(sql))
            QTest::qFail(qPrintable(sql), __FILE__, __LINE__);
    putStock(d.product, d.warehouse, 10, 2);
    return out;
}

QStringList archiveFiles()
{
    return QDir(CAdoConnZhazhang::folder()).entryList(QDir::Files);
}

// Gives an invalid QVariant, which reads as 0, when the file does not open, the statement fails or
// no row comes back.
QVariant inArchive(const QString& file, const QString& sql)
{
    const QString name = QStringLiteral("closing-archive-read");
    QVariant v;
    {
        QString err;
        if (!Database::openSqliteFile(name, CAdoConnZhazhang::folder() + file, &err))
            return {};
        QSqlQuery q(Database::connection(name));
        if (q.exec(sql) && q.next())
            v = q.value(0);
    }
    // The block above has ended the query by now; a connection must not be closed under a live
    // one.
    Database::close(name);
    return v;
}
}
