/*
 * Loads, checks, writes and deletes the income and expense accounts that ledger rows refer to by
 * code. The kind, lei, picks the right to test and the properties on offer, and a record of the
 * other kind is treated as missing. save settles the fields and tests for duplicates before its
 * unit of work, then tests a changed code against the ledger inside it. Each new account gets an
 * opening row of amount 0, which remove deletes with it.
 */
#include "masterdata/FinanceAccounts.h"

#include "app/OperationLog.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/UnitOfWork.h"
#include "masterdata/PartnerTexts.h"
#include "masterdata/RecordRemoval.h"

#include <QSqlRecord>

using namespace partnertexts;

namespace financeaccounts {

// Any kind other than expense falls to income, here and in properties, so callers must pass one of
// the two kinds exactly.
QString functionOf(const QString& lei) { return lei == kLeiExpense ? kFnExpense : kFnIncome; }

QStringList properties(const QString& lei)
{
    if (lei == kLeiExpense)
        return {QStringLiteral("应付"), QStringLiteral("付款"), QStringLiteral("支出冲账")};
    return {QStringLiteral("应收"), QStringLiteral("还款"), QStringLiteral("收入冲账")};
}

std::optional<FinanceAccount> load(CAdoConn& conn, qint64 kmid)
{
    return conn.First(Sql("SELECT * FROM dian.kemu WHERE kmid=:id AND userid=:userid").bind("id", kmid), [&](const QSqlRecord& r) {
        FinanceAccount a;
        a.kmid = r.value("kmid").toLongLong();
        a.lei = r.value("lei").toString();
        a.bianhao = r.value("bianhao").toString();
        a.kemu = r.value("kemu").toString();
        a.beizhu = r.value("beizhu").toString();
        a.shuxing = r.value("shuxing").toString();
        a.moren = r.value("moren").toInt() != 0;
        return a;
    });
}

namespace {

// Borrows the usage test of record removal: the plan has only uses and binds and no deletes, since
// nothing is to be removed. The tables hold the code, not kmid, so the code is what is searched
// for.
bool booked(CAdoConn& conn, const QString& code)
{
    removal::Plan ledger;
    ledger.uses = {{"mingxi", "km_bianhao=:c"}, {"djkuan", "km_bianhao=:c"}};
    ledger.binds = {{QStringLiteral("c"), code}};
    return removal::inUse(conn, ledger);
}

}  // namespace

bool mayOpen(CAdoConn& conn, const QString& lei, qint64 kmid)
{
    if (!rights::check(functionOf(lei), rights::Operate))
        return false;
    if (kmid != 0) {
        const auto a = load(conn, kmid);
        // The right was tested for the kind passed in. Without this comparison the id of an
        // expense account could be opened with the right for income alone.
        if (!a || a->lei != lei) {
            prompt::plain(kRecordMissing, kHint);
            return false;
        }
    }
    return true;
}

// Pass the stored record, not one with a freshly typed code, because the ledger is searched for
// a.bianhao. A new account is never locked, and a default one is locked without asking the ledger.
// The answer can age while the form is open, so save tests again.
bool codeLocked(CAdoConn& conn, const FinanceAccount& a)
{
    return a.kmid != 0 && (a.moren || booked(conn, a.bianhao));
}

bool save(CAdoConn& conn, FinanceAccount& a, Field* refusedAt)
{
    Field ignored = Field::None;
    // With no pointer given, the reference falls on a local, so later steps can set the field
    // without a null test. It is reset at once so that an earlier refusal does not linger.
    Field& at = refusedAt ? *refusedAt : ignored;
    at = Field::None;
    const auto refuse = [&at](Field field, const QString& text) {
        at = field;
        prompt::warning(text, kHint);
        return false;
    };
    if (!rights::check(functionOf(a.lei), rights::Operate))
        return false;
    if (a.kemu.isEmpty())
        return refuse(Field::Name, kAcctNameEmpty);
    if (a.bianhao.isEmpty())
        return refuse(Field::Code, kAcctCodeEmpty);
    const bool adding = a.kmid == 0;
    std::optional<FinanceAccount> before;
    if (!adding) {
        before = load(conn, a.kmid);
        if (!before || before->lei != a.lei) {
            prompt::plain(kRecordMissing, kHint);
            return false;
        }
    }
    // Restoring the stored code here also means that the tests below see no code change for a
    // default account.
    if (before && before->moren) {  // the form offers no change of these
        a.bianhao = before->bianhao;
        a.shuxing = before->shuxing;
    } else if (!properties(a.lei).contains(a.shuxing)) {
        // A new account starts with the kind's first property; an account
        // whose stored one is none of them (the form chose none) keeps none.
        a.shuxing = adding ? properties(a.lei).first() : QString(QLatin1String(""));
    }
    // The kind is left out of this query and the next on purpose: names and codes are unique
    // across income and expense. An id of 0 on an add excludes no account. If both are taken, the
    // name is reported first.
    if (conn.Scalar(Sql("SELECT kmid FROM dian.kemu WHERE kemu=:n AND kmid<>:id AND userid=:userid")
                        .bind("n", a.kemu)
                        .bind("id", a.kmid))
            .isValid())
        return refuse(Field::Name, adding ? kAcctExists : kAcctSameAsOther);
    if (conn.Scalar(Sql("SELECT kmid FROM dian.kemu WHERE bianhao=:c AND kmid<>:id AND userid=:userid")
                        .bind("c", a.bianhao)
                        .bind("id", a.kmid))
            .isValid())
        return refuse(Field::Code, kAcctCodeTaken);
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        if (adding) {
            // A new account is never a default one, whatever a.moren says; the update below does
            // not touch that column either.
            a.kmid = conn.Insert("dian.kemu",
                                 {{"userid", conn.userId()}, {"lei", a.lei}, {"shuxing", a.shuxing}, {"bianhao", a.bianhao},
                                  {"kemu", a.kemu}, {"beizhu", a.beizhu}, {"moren", 0}},
                                 "kmid");
            // The chain stops at the first failure, so the opening row is tried only with a valid
            // id and the log only after both rows exist.
            return a.kmid > 0
                   && conn.Insert("dian.qckemu", {{"userid", conn.userId()}, {"kmid", a.kmid}, {"jine", 0}}, "qckmid") > 0
                   && operationlog::write(QStringLiteral("新增") + a.lei + QStringLiteral("科目"), err);
        }
        // Tested inside the unit so that a posting cannot slip in between.
        if (a.bianhao != before->bianhao && booked(conn, before->bianhao)) {
            *err = kAcctCodeBooked;
            return false;
        }
        if (!conn.ExecuteSQL(Sql("UPDATE dian.kemu SET kemu=:n, bianhao=:c, shuxing=:s, beizhu=:b "
                                 "WHERE kmid=:id AND lei=:lei AND userid=:userid")
                                 .bind("n", a.kemu)
                                 .bind("c", a.bianhao)
                                 .bind("s", a.shuxing)
                                 .bind("b", a.beizhu)
                                 .bind("id", a.kmid)
                                 .bind("lei", a.lei)))
            return false;
        return operationlog::write(QStringLiteral("修改") + a.lei + QStringLiteral("科目"), err);
    }, &error);
    if (!ok) {
        // An id set before a later step failed is taken back, so that the next attempt adds again.
        if (adding)
            a.kmid = 0;
        // The text doubles as the marker of the one refusal made inside the unit: it puts the
        // focus on the code and gets the hint caption, while other errors name no field.
        if (error == kAcctCodeBooked)
            at = Field::Code;
        prompt::warning(error, error == kAcctCodeBooked ? kHint : kError);
        return false;
    }
    if (!adding)
        prompt::info(a.lei == kLeiExpense ? kAcctExpenseSaved : kAcctIncomeSaved, kDone);
    return true;
}

bool remove(CAdoConn& conn, const QString& lei, qint64 kmid)
{
    if (!rights::check(functionOf(lei), rights::Operate))
        return false;
    const auto a = load(conn, kmid);
    if (!a || a->lei != lei) {
        prompt::plain(kRecordMissing, kHint);
        return false;
    }
    if (a->moren) {
        prompt::warning(kAcctDefault, kError);
        return false;
    }
    removal::Plan p;
    // An opening row of 0 is no use, or the one save creates would block each deletion; an amount
    // such as 50 does block it.
    p.uses = {{"qckemu", "kmid=:id AND jine<>0"}, {"mingxi", "km_bianhao=:c"}, {"djkuan", "km_bianhao=:c"}};
    p.deletes = {QStringLiteral("DELETE FROM dian.kemu WHERE kmid=:id AND userid=:userid"),
                 QStringLiteral("DELETE FROM dian.qckemu WHERE kmid=:id AND userid=:userid")};
    p.binds = {{QStringLiteral("id"), kmid}, {QStringLiteral("c"), a->bianhao}};
    // The log text is put together from the kind, for example "删除支出科目".
    return removal::run(conn, {p}, kAcctInUse, QStringLiteral("删除") + lei + QStringLiteral("科目"));
}

}  // namespace financeaccounts
