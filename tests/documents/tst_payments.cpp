// Payments and receipts: account lines split into the booked total (all but
// the settling lines) and the cash total (all but the offsets); every row a
// posting writes, each ledger row with its own line's amount; every refusal
// with its text and nothing written; the counter; the reversal; two
// computers paying one partner at once; drafts and templates; print rows.
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/AdoConn.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/Reversal.h"
#include "documents/kinds/PartnerPayment.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QSqlRecord>
#include <QtTest>

using namespace docfixture;
namespace rv = doc::reversal;

namespace {
// These names serve both as the document kind handed to kindByName() and as the lei value searched
// for in the tables.
const QString kPay = QStringLiteral("付款单"), kReceive = QStringLiteral("收款单");

// The accounts of the tests: name, code, property, side.
struct PaymentAccount {
    const char *name, *code, *property, *lei;
};
// The property decides which totals a line enters. 付款 and 还款 settle a balance and count only as
// cash, the two 冲账 offsets count only as booked, and 应付 counts as both. The side decides which
// kind finds the account: 支出 for payments, 收入 for receipts.
const PaymentAccount kPaymentAccounts[] = {
    {"K付", "ZK-PAY", "付款", "支出"}, {"K冲", "ZK-OFF", "支出冲账", "支出"}, {"K1", "ZK-1", "应付", "支出"},
    {"K2", "ZK-2", "应付", "支出"},   {"R还", "SK-BACK", "还款", "收入"},   {"R冲", "SK-OFF", "收入冲账", "收入"},
};

// Reads the id straight from the table, for the test that needs it before any session exists.
qint64 kmidOf(const char* name)
{
    return qint64(value(QStringLiteral("SELECT kmid FROM dian.kemu WHERE kemu='%1'").arg(QString::fromUtf8(name))));
}

// Mode and number travel through theApp, so both are set before open(). Left at their defaults
// they give a new document. When a test assigns the result over an older session, the new one is
// opened before the old one is destroyed.
std::unique_ptr<doc::DocumentSession> openPayment(const QString& kind, const QString& mode = QString(),
                                                  const QString& number = QString())
{
    theApp.m_strOpenMode = mode;
    theApp.m_strOpenBianhao = number;
    auto s = std::make_unique<doc::DocumentSession>(*doc::kindByName(kind), doc::partnerPaymentBehaviour());
    s->open();
    return s;
}

// Puts the account `name` on the next line with the typed amount.
void addAccount(doc::DocumentSession& s, const char* name, const QString& amount)
{
    const int row = s.nextFreeRow();
    // The account goes in before the amount, because the sign of the amount depends on it: 12.5
    // typed on an offset line becomes -12.5.
    QVERIFY(s.setAccount(row, s.accountByText(QString::fromUtf8(name))));
    QVERIFY(s.editCell(0, row, QStringLiteral("jine"), amount));
}

// The partner's yfu/yfud/yshou/yshoud.
QString partnerBalances()
{
    // Gives one string such as "-30/100/0/0", so a single comparison covers all four columns and a
    // failure shows which of them moved.
    QStringList out;
    for (const char* c : {"yfu", "yfud", "yshou", "yshoud"})
        out << QString::number(value(QStringLiteral("SELECT %1 FROM dian.danwei WHERE dwid=%2").arg(QLatin1String(c)).arg(ids().supplier)));
    return out.join('/');
}
// The journal row as "jine/jine2", that is the booked total and the cash total of the document.
QString journalOf(const QString& number)
{
    return QStringLiteral("%1/%2").arg(value(QStringLiteral("SELECT jine FROM dian.liushui WHERE bianhao='%1'").arg(number)))
        .arg(value(QStringLiteral("SELECT jine2 FROM dian.liushui WHERE bianhao='%1'").arg(number)));
}
// A snapshot of the books with the payment lines included. Tests take it before and after a
// confirm to show that a refusal wrote nothing.
QString paymentBooks() { return books({QStringLiteral("djkuan")}); }
}

// Most tests fill a session through openPayment() and addAccount(), confirm it, and compare the
// document lines (djkuan), the ledger (mingxi), the journal (liushui) and the partner's balances.
// Tests that only need a posted document as a starting point use post().
class TestPayments : public QObject {
    Q_OBJECT
    TestDb db;

    // A new document to 供货商甲 with its lines ("name=amount,..."), posted; its number or empty.
    static QString post(const QString& kind, const QString& lines)
    {
        // This prompter lives only for the call, so a caller that creates its own afterwards
        // starts with empty lists.
        ScriptedPrompter p;
        auto s = openPayment(kind);
        s->head().partner = QStringLiteral("供货商甲");
        // Each part is split at "=", so "K1=" gives an empty amount, not a missing one.
        for (const QString& l : lines.split(','))
            addAccount(*s, l.section('=', 0, 0).toUtf8().constData(), l.section('=', 1));
        return s->OnConfirm() ? s->m_strPostingNumber : QString();
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    // Runs before each test, so accounts deleted by one test are back for the next, and balances
    // start again from the seeded store.
    void init()
    {
        seedStore();
        for (const PaymentAccount& a : kPaymentAccounts)
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.kemu (userid, lei, bianhao, kemu, beizhu, shuxing, moren) "
                                        "VALUES (1, '%1', '%2', '%3', '', '%4', 0)")
                             .arg(QString::fromUtf8(a.lei), QString::fromUtf8(a.code), QString::fromUtf8(a.name),
                                  QString::fromUtf8(a.property))));
    }

    // Typed amounts: an offset is always negative, an empty cell is 0; the
    // three totals.
    void lineAmountsAndTotals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("totals");  // booked/cash/all
        // Booked leaves out the settling 100: 50 - 12.5 = 37.5. Cash leaves out the offset: 100 +
        // 50 = 150. All lines together give 137.5.
        QTest::newRow("payment") << kPay << "K付=100,K1=50,K冲=12.5" << QStringList{"100", "50", "-12.5"} << "37.5/150/137.5";
        // A minus sign typed on an offset is kept, not turned round into a positive amount.
        QTest::newRow("offset typed negative") << kPay << "K冲=-12.5" << QStringList{"-12.5"} << "-12.5/0/-12.5";
        // A settling line keeps the sign it was typed with. It enters cash as -5 and leaves booked
        // at 0.
        QTest::newRow("settling line typed negative") << kPay << "K付=-5" << QStringList{"-5"} << "0/-5/-5";
        QTest::newRow("empty amount") << kPay << "K1=" << QStringList{"0"} << "0/0/0";
        // The same split on the receipt side: the 80 is cash only, the -3 booked only, and
        // together they make 77.
        QTest::newRow("receipt") << kReceive << "R还=80,R冲=3" << QStringList{"80", "-3"} << "-3/80/77";
    }
    void lineAmountsAndTotals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, lines);
        QFETCH(QStringList, amounts);
        QFETCH(QString, totals);
        // No partner is set and nothing is confirmed: line amounts and totals must be right while
        // the form is still being filled in.
        auto s = openPayment(kind);
        for (const QString& l : lines.split(','))
            addAccount(*s, l.section('=', 0, 0).toUtf8().constData(), l.section('=', 1));
        QStringList got;
        for (int i = 0; i < amounts.size(); ++i)
            got << s->document().lines[i].jine;
        QCOMPARE(got, amounts);
        const doc::payments::Totals t = doc::payments::totals(*s);
        QCOMPARE(QStringLiteral("%1/%2/%3").arg(t.booked).arg(t.cash).arg(t.all), totals);
        // The payable shown on the form is the booked total, not the cash that changes hands.
        QCOMPARE(s->head().payable, doc::numberText(t.booked));
        // Only the kind's own accounts are found, by exact name or code.
        QCOMPARE(s->accountByText(kind == kPay ? QStringLiteral("R还") : QStringLiteral("K1")), 0);
        QCOMPARE(s->accountByText(kind == kPay ? QStringLiteral("ZK-1") : QStringLiteral("SK-BACK")) > 0, true);
        // A prefix shared by several accounts gives 0 and not the first match, so a half-typed
        // name cannot choose an account.
        QCOMPARE(s->accountByText(kind == kPay ? QStringLiteral("K") : QStringLiteral("R")), 0);
    }

    void paymentWithASettlingLineAndAnOffset()
    {
        ScriptedPrompter p;
        p.answerNo();
        auto s = openPayment(kPay);  // the first screen of the kind makes its counter
        // The counter is set to a known value and the form opened again, because the number is
        // made up when the form opens: 7 becomes "-007".
        QVERIFY(exec("UPDATE dian.bianhao SET bianhao=7 WHERE lei='付款单'"));
        s = openPayment(kPay);
        QVERIFY(s->head().number.startsWith("FK-") && s->head().number.endsWith("-007"));
        s->head().partner = QStringLiteral("供货商甲");
        s->head().memo = QStringLiteral("付货款");
        addAccount(*s, "K付", "100");
        addAccount(*s, "K冲", "30");
        // Kept before the confirm, which moves the form on to "-008".
        const QString number = s->head().number;
        QVERIFY(s->OnConfirm());
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions, QStringList{QStringLiteral("付款单过账成功!是否打印单据?")});

        const QString mine = QStringLiteral("bianhao='%1' AND lei='付款单'").arg(number);
        // What both line rows have in common. The document's totals are repeated on each row: yfu
        // is booked (-30, the offset alone) and yfud is cash (100, the settling line alone). The
        // employee id fills %2 twice, as ygid1 and ygid2.
        const QString every = QStringLiteral(" AND yfu=-30 AND yfud=100 AND guozang='过' AND dwid=%1 AND ygid1=%2 AND ygid2=%2 "
                                             "AND ygid3=0 AND beizhu='付货款'").arg(ids().supplier).arg(ids().employee);
        QCOMPARE(count("dian.djkuan", mine + " AND km_bianhao='ZK-PAY' AND jine=100" + every), 1);
        QCOMPARE(count("dian.djkuan", mine + " AND km_bianhao='ZK-OFF' AND jine=-30" + every), 1);
        QCOMPARE(count("dian.mingxi", mine), 2);
        // The settling line still gets its ledger row, but with amount 0, as it pays off a balance
        // and books no new expense. Only the offset's -30 is booked, so the ledger rows add up to
        // the journal's jine.
        QCOMPARE(count("dian.mingxi", mine + QStringLiteral(" AND shouzhi='支出' AND km_bianhao='ZK-PAY' AND jine=0 AND hong=0 AND ygid=%1")
                                                 .arg(ids().employee)),
                 1);
        QCOMPARE(count("dian.mingxi", mine + " AND shouzhi='支出' AND km_bianhao='ZK-OFF' AND jine=-30 AND hong=0"), 1);
        QCOMPARE(count("dian.liushui", mine + QStringLiteral(" AND jine=-30 AND jine2=100 AND hong=0 AND dwid=%1").arg(ids().supplier)), 1);
        // The partner's columns move by the document's totals: booked into yfu, cash into yfud. A
        // payment leaves the two receipt columns alone.
        QCOMPARE(partnerBalances(), QStringLiteral("-30/100/0/0"));
        QCOMPARE(count("yonghu.rizhi", "lid=2 AND neirong='付款单'"), 1);
        QCOMPARE(count("dian.djlei", "lei='付款单'"), 1);
        // The counter moved once; the next form offers its serial.
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='付款单'"), 8.0);
        QVERIFY(s->head().number.endsWith("-008"));
        // productLines() counts account lines here, so 0 means that the next form starts empty.
        QCOMPARE(s->document().productLines(), 0);
        QCOMPARE(invariantFault(), QString());

        // Reversed: the partner as before, lines red, ledger rows flagged; only once.
        QCOMPARE(rv::reverse(number, kPay), rv::Outcome::Reversed);
        QCOMPARE(partnerBalances(), QStringLiteral("0/0/0/0"));
        QCOMPARE(count("dian.djkuan", mine + " AND guozang='红'"), 2);
        QCOMPARE(count("dian.mingxi", mine + " AND hong=1"), 2);
        QCOMPARE(count("dian.liushui", mine + " AND hong=1"), 1);
        // Drops what the confirm and the first reversal recorded, so the next comparison sees the
        // second attempt alone.
        p.clear();
        QCOMPARE(rv::reverse(number, kPay), rv::Outcome::AlreadyReversed);
        QCOMPARE(p.messages, QStringList{rv::kAlreadyReversed});
        // Had the second attempt run, the amounts would have been taken off twice and left
        // 30/-100.
        QCOMPARE(partnerBalances(), QStringLiteral("0/0/0/0"));
        QCOMPARE(invariantFault(), QString());
    }

    // Each ledger row carries its own line: the statement never counts a
    // document's total twice.
    void eachLedgerRowItsOwnLine_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QStringList>("ledger");  // code=amount, in line order
        QTest::addColumn<QString>("journal");     // jine/jine2
        QTest::addColumn<QString>("balances");    // yfu/yfud/yshou/yshoud
        // The rows must carry 50 and 20. If each carried the document's total of 70, the ledger
        // would add up to 140 against a journal of 70.
        QTest::newRow("two expense lines") << kPay << "K1=50,K2=20" << QStringList{"ZK-1=50", "ZK-2=20"} << "70/70" << "70/70/0/0";
        // With only a settling line, nothing is booked: the ledger row and the journal's jine are
        // 0, and the 80 appears only as cash in jine2 and yshoud.
        QTest::newRow("receipt settling a balance") << kReceive << "R还=80" << QStringList{"SK-BACK=0"} << "0/80" << "0/0/0/80";
    }
    void eachLedgerRowItsOwnLine()
    {
        QFETCH(QString, kind);
        QFETCH(QString, lines);
        QFETCH(QStringList, ledger);
        QFETCH(QString, journal);
        QFETCH(QString, balances);
        const QString number = post(kind, lines);
        QVERIFY(!number.isEmpty());
        QStringList got;
        CAdoConn conn;
        // Ordered by mxid so that the rows come in the order they were written, which the expected
        // list takes as the line order.
        conn.ForEach(Sql("SELECT km_bianhao, jine, shouzhi FROM dian.mingxi WHERE bianhao=:b AND userid=:userid ORDER BY mxid").bind("b", number),
                     [&](const QSqlRecord& r) {
                         got << r.value(0).toString() + '=' + QString::number(r.value(1).toDouble());
                         return r.value(2).toString() == doc::kindByName(kind)->ledgerDirection;
                     });
        QCOMPARE(got, ledger);
        QCOMPARE(journalOf(number), journal);
        QCOMPARE(partnerBalances(), balances);
        // The rule behind both cases: a document's ledger rows add up to the booked amount in its
        // journal row.
        QCOMPARE(value(QStringLiteral("SELECT sum(jine) FROM dian.mingxi WHERE bianhao='%1'").arg(number)),
                 value(QStringLiteral("SELECT jine FROM dian.liushui WHERE bianhao='%1'").arg(number)));
    }

    // The change column is a small list of edits, "key" or "key=value" separated by commas, which
    // the test applies to a payment that would otherwise post. The field column is where the focus
    // must land, with None where no input is to blame.
    void refusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("field");
        const QString error = doc::msg::kErrorCaption, info = prompt::kInfo;
        using F = doc::Field;
        QTest::newRow("no partner") << "partner=" << "请填写单位信息!" << info << int(F::Partner);
        QTest::newRow("no handler") << "handler=" << "请填写单据经手人!" << info << int(F::Handler);
        QTest::newRow("no number") << "number=" << "请填写单据编号!" << info << int(F::Number);
        QTest::newRow("no account line") << "nolines" << "没有付款科目信息!" << info << int(F::Search);
        QTest::newRow("books closed") << "books" << "错误:系统在开账之前不能录入账目!" << info << int(F::None);
        QTest::newRow("account deleted") << "deleted" << "错误:第2行,K2不存在或已被删除!" << error << int(F::Lines);
        QTest::newRow("amount zero") << "zero" << "错误:第2行,K2金额不能为0!" << error << int(F::Lines);
        QTest::newRow("unknown partner") << "partner=无名" << "错误:单位列表中无此单位信息,请查询并确认!" << info << int(F::Partner);
        QTest::newRow("unknown handler") << "handler=无名" << "错误:员工列表中无此经手人信息,请查询并确认!" << info << int(F::Handler);
        QTest::newRow("books before the line checks") << "books,zero" << "错误:系统在开账之前不能录入账目!" << info << int(F::None);
        // The lines are checked before the names are looked up, so the zero amount is reported and
        // the unknown partner is not.
        QTest::newRow("lines before the names") << "zero,partner=无名" << "错误:第2行,K2金额不能为0!" << error << int(F::Lines);
        QTest::newRow("print level only") << "right=2" << rights::kRefusal << info << int(F::None);
    }
    void refusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(int, field);
        // Keys without "=" get an empty value, so bare switches such as "zero" are tested with
        // contains(). "partner=" also gives an empty value, and that is the value wanted there.
        QMap<QString, QString> set;
        for (const QString& c : change.split(','))
            set[c.section('=', 0, 0)] = c.section('=', 1);
        // Books and rights are changed before the session opens, so it meets them as a user would
        // on opening the form.
        if (set.contains("books"))
            QVERIFY(exec("DELETE FROM dian.kaizhang"));
        if (set.contains("right"))
            grantRights({{kPay, set["right"].toInt()}});
        ScriptedPrompter p;
        auto s = openPayment(kPay);
        s->head().partner = QStringLiteral("供货商甲");
        if (!set.contains("nolines")) {
            addAccount(*s, "K1", "5");
            addAccount(*s, "K2", set.contains("zero") ? "0" : "6");
        }
        // Deleted only after the line was entered, since the account could not be put on the line
        // otherwise. The confirm has to notice that it has gone.
        if (set.contains("deleted"))
            QVERIFY(exec("DELETE FROM dian.kemu WHERE kemu='K2'"));
        // These overrides come after the valid values set above, so each case spoils only what it
        // names.
        if (set.contains("partner"))
            s->head().partner = set["partner"];
        if (set.contains("handler"))
            s->head().handler = set["handler"];
        if (set.contains("number"))
            s->head().number = set["number"];
        // Starts as None, so a refusal that moves no focus is told apart from one that does.
        doc::Field focused = doc::Field::None;
        s->focusField = [&focused](doc::Field f) { focused = f; };
        // Taken after all the preparation, so any difference afterwards comes from the confirm
        // alone.
        const QString before = paymentBooks();
        QVERIFY(!s->OnConfirm());
        QCOMPARE(p.messages, QStringList{text});
        QCOMPARE(p.captions, QStringList{caption});
        QCOMPARE(int(focused), field);
        QCOMPARE(paymentBooks(), before);
        QCOMPARE(partnerBalances(), QStringLiteral("0/0/0/0"));
        // The form is kept.
        QCOMPARE(s->document().productLines(), set.contains("nolines") ? 0 : 2);
    }

    // The same check as for payments, but the text names 收款 instead of 付款, so it follows the
    // document kind.
    void receiptRefusesWithoutAccountLines()
    {
        ScriptedPrompter p;
        auto s = openPayment(kReceive);
        QVERIFY(s->head().number.startsWith("SK-"));
        s->head().partner = QStringLiteral("供货商甲");
        QVERIFY(!s->OnConfirm());
        QCOMPARE(p.messages, QStringList{QStringLiteral("没有收款科目信息!")});
    }

    // Two computers paying one partner at once: both amounts stay.
    void twoPaymentsAtOnce()
    {
        ScriptedPrompter p;
        CAdoConn conn;
        // The date and the account id are read once up front and captured by value, so the payers
        // share no query for them.
        const QDate today = QDate::currentDate();
        const qint64 k1 = kmidOf("K1");
        // Each payer works on the connection it is given. The connection's name also keeps the two
        // document numbers apart and picks the amount, 10 for the name ending in 0 and 32 for the
        // other.
        const auto pay = [today, k1](const QString& connection) {
            doc::DocumentSession s(doc::partnerPayment(), doc::partnerPaymentBehaviour(), connection);
            // The session is neither opened nor confirmed here, so everything those steps would
            // supply is filled in by hand: mode, date, number, and ids in place of typed names.
            s.m_strMode = doc::kModeNew;
            s.m_serverDate = today;
            doc::Header& h = s.head();
            h.number = QStringLiteral("FK-") + connection;
            h.dwid = ids().supplier;
            h.handlerYgid = h.clerkYgid = ids().employee;
            if (!s.setAccount(0, k1) || !s.editCell(0, 0, QStringLiteral("jine"), connection.endsWith('0') ? "10" : "32"))
                return false;
            return s.PostDocument();
        };
        bool ok[2] = {false, false};
        atOnce(QStringLiteral("payer"), pay, ok);
        QVERIFY2(ok[0] && ok[1], qPrintable(p.messages.join('|')));
        // 10 + 32 = 42, in both columns because K1 counts as booked and as cash. If one payer
        // overwrote the other's update, 10 or 32 would remain.
        QCOMPARE(partnerBalances(), QStringLiteral("42/42/0/0"));
        QCOMPARE(count("dian.liushui", "lei='付款单'"), 2);
        QCOMPARE(invariantFault(), QString());
    }

    // A draft saved, reopened, changed and posted leaves only posted lines;
    // a template saved from a reopened draft replaces it and opens as a new
    // payment with the template's lines and date.
    void draftsAndTemplates()
    {
        ScriptedPrompter p;
        auto s = openPayment(kPay);
        s->head().partner = QStringLiteral("供货商甲");
        s->head().memo = QStringLiteral("草稿");
        addAccount(*s, "K1", "50");
        addAccount(*s, "K冲", "5");
        const QString number = s->head().number;
        QVERIFY(s->SaveAsDraft());
        // The draft's header row holds the cash total: 50 from K1, without the offset of 5.
        QCOMPARE(count("dian.caogao", QStringLiteral("bianhao='%1' AND lei='付款单' AND ckid=0 AND jine=50 AND beizhu='草稿'").arg(number)), 1);
        // The line rows already carry both totals, booked 50 - 5 = 45 and cash 50, under the state
        // 草 that keeps them apart from posted lines.
        QCOMPARE(count("dian.djkuan", QStringLiteral("bianhao='%1' AND guozang='草' AND yfu=45 AND yfud=50").arg(number)), 2);

        // Reopened, changed and posted: only its posted lines stay, the counter unmoved.
        const double counter = value("SELECT bianhao FROM dian.bianhao WHERE lei='付款单'");
        s = openPayment(kPay, doc::kModeDraft, number);
        QCOMPARE(s->document().productLines(), 2);
        QCOMPARE(s->document().lines[1].accountName, QStringLiteral("K冲"));
        QCOMPARE(s->document().lines[1].jine, QStringLiteral("-5"));
        QCOMPARE(s->head().memo, QStringLiteral("草稿"));
        QVERIFY(s->m_bModified);
        // The offset on the second line goes and K2 takes the next free line. With no offset left,
        // booked and cash are both 50 + 7 = 57.
        s->clearRow(1);
        addAccount(*s, "K2", "7");
        QVERIFY(s->OnConfirm());
        // Counted without regard to state, so draft lines left beside the posted ones would show
        // up as more than two.
        QCOMPARE(count("dian.djkuan", QStringLiteral("bianhao='%1'").arg(number)), 2);
        QCOMPARE(count("dian.djkuan", QStringLiteral("bianhao='%1' AND guozang='过' AND yfu=57 AND yfud=57").arg(number)), 2);
        QCOMPARE(count("dian.caogao"), 0);
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='付款单'"), counter);

        // A second draft, reopened and kept as a template: the draft goes.
        s = openPayment(kPay);
        s->head().partner = QStringLiteral("供货商甲");
        // A fixed past date, so that the template's date can be told from today's when it is
        // opened below.
        s->head().date = QDate(2024, 5, 6);
        addAccount(*s, "K2", "9");
        const QString draft = s->head().number;
        QVERIFY(s->SaveAsDraft());
        s = openPayment(kPay, doc::kModeDraft, draft);
        QVERIFY(s->SaveAsTemplate(QStringLiteral("月付")));
        QCOMPARE(count("dian.caogao"), 0);
        QCOMPARE(count("dian.djkuan", "guozang='草'"), 0);
        QCOMPARE(count("dian.moban", "ming='月付' AND lei='付款单' AND jine=9 AND ckid=0"), 1);
        // Template lines sit in the same table as posted ones, with the template's name in the
        // number column and 模 as their state.
        QCOMPARE(count("dian.djkuan", "bianhao='月付' AND guozang='模' AND jine=9"), 1);

        s = openPayment(kPay, doc::kModeTemplate, QStringLiteral("月付"));
        QCOMPARE(s->document().productLines(), 1);
        QCOMPARE(s->document().lines[0].accountName, QStringLiteral("K2"));
        QCOMPARE(s->head().partner, QStringLiteral("供货商甲"));
        QCOMPARE(s->head().date, QDate(2024, 5, 6));
        QCOMPARE(s->head().clerk, QStringLiteral("张三"));
        const int serial = int(value("SELECT bianhao FROM dian.bianhao WHERE lei='付款单'"));
        // The payment takes its number from the counter and not from the template. The serial is
        // padded to three digits, so 9 would give "-009".
        QVERIFY(s->head().number.endsWith(QStringLiteral("-%1").arg(serial, 3, 10, QChar('0'))));
        QVERIFY(s->OnConfirm());
        // Posting from a template leaves its line in place, so it can be used again.
        QCOMPARE(count("dian.djkuan", "guozang='模'"), 1);
        // One journal row for the reopened draft and one for this payment; saving drafts and the
        // template wrote none.
        QCOMPARE(count("dian.liushui", "lei='付款单'"), 2);
    }

    // The accounts found with the names hold for that confirm only: an
    // account deleted after a refused confirm is refused at the next one;
    // one still there posts.
    void accountDeletedBetweenConfirms_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("deleted") << true;
        QTest::newRow("still there") << false;
    }
    void accountDeletedBetweenConfirms()
    {
        QFETCH(bool, deleted);
        ScriptedPrompter p;
        auto s = openPayment(kPay);
        // The unknown partner makes the first confirm fail at the name lookup. The lines are
        // checked before that, so both accounts have already been found once by then.
        s->head().partner = QStringLiteral("无名");
        addAccount(*s, "K1", "5");
        addAccount(*s, "K2", "6");
        QVERIFY(!s->OnConfirm());
        QCOMPARE(p.messages, QStringList{QStringLiteral("错误:单位列表中无此单位信息,请查询并确认!")});
        if (deleted)
            QVERIFY(exec("DELETE FROM dian.kemu WHERE kemu='K2'"));
        // With the partner put right, the account is the only thing left that can stop the second
        // confirm, which must look it up again and not rely on the first result.
        s->head().partner = QStringLiteral("供货商甲");
        p.clear();
        const QString before = paymentBooks();
        QCOMPARE(s->OnConfirm(), !deleted);
        QCOMPARE(p.messages, deleted ? QStringList{QStringLiteral("错误:第2行,K2不存在或已被删除!")} : QStringList{});
        // The books stay the same exactly when the confirm was refused; the posting case must
        // change them.
        QCOMPARE(paymentBooks() == before, deleted);
    }

    // A stored payment shows again: accounts by their code, a deleted
    // partner or account as an empty name; browsing and quick locate stay
    // within the kind.
    void loadingAndLocating()
    {
        // The receipt is posted after the payment, so it is what a search that ignored the kind
        // would come upon next.
        const QString paid = post(kPay, "K1=5");
        const QString received = post(kReceive, "R还=8");
        QVERIFY(!paid.isEmpty() && !received.isEmpty());
        ScriptedPrompter p;
        // Deleted after posting: the line keeps the code ZK-1 of its own, while the name has to be
        // looked up and comes back empty.
        QVERIFY(exec("DELETE FROM dian.kemu WHERE kemu='K1'"));
        auto s = openPayment(kPay, doc::kModeView, paid);
        QCOMPARE(s->document().productLines(), 1);
        QCOMPARE(s->document().lines[0].account, QStringLiteral("ZK-1"));
        QCOMPARE(s->document().lines[0].accountName, QString());
        QCOMPARE(s->head().partner, QStringLiteral("供货商甲"));
        QVERIFY(!s->OnQuickLocate(received));
        QCOMPARE(p.messages, QStringList{doc::msg::kNumberUnknown});
        // A failed locate leaves the form on the document it was showing.
        QCOMPARE(s->head().number, paid);
        p.clear();
        // The later receipt does not count as a next document, so the only payment is also the
        // last.
        QVERIFY(!s->OnNextDocument());
        QCOMPARE(p.messages, QStringList{doc::msg::kNoNext});
    }

    // Print rows: the document's own state, the amount without its sign,
    // the partner's and account's names.
    void printRows()
    {
        const QString number = post(kPay, "K付=100,K冲=30");
        QVERIFY(!number.isEmpty());
        auto s = openPayment(kPay, doc::kModeView, number);
        CAdoConn conn;
        QStringList rows;
        QVERIFY(conn.ForEach(doc::partnerPaymentBehaviour().printQuery(*s, number, doc::kPosted), [&rows](const QSqlRecord& r) {
            rows << QStringList{r.value("lei").toString(), r.value("dw_danwei").toString(), r.value("kemu").toString(),
                                QString::number(r.value("jine").toDouble()), QString::number(r.value("yfu").toDouble()),
                                r.value("jingshou").toString()}
                        .join('|');
            return true;
        }));
        // The offset stored as -30 prints as 30, while yfu keeps its sign and shows the booked
        // total of -30 on both rows. K付 does not enter that total.
        QCOMPARE(rows, (QStringList{"付款单|供货商甲|K付|100|-30|张三", "付款单|供货商甲|K冲|30|-30|张三"}));
        // A posted document has no reversed lines to print.
        int reversed = 0;
        // The same query with the reversed state must find nothing, so a printout cannot mix lines
        // of different states.
        QVERIFY(conn.ForEach(doc::partnerPaymentBehaviour().printQuery(*s, number, doc::kReversed), [&reversed](const QSqlRecord&) {
            ++reversed;
            return true;
        }));
        QCOMPARE(reversed, 0);
    }
};

// The tests here work on sessions and the database without creating a widget, so the runner needs
// no GUI.
MIRL_TEST_GUILESS_MAIN(TestPayments)
#include "tst_payments.moc"
