/*
 * Reads, saves, deletes and lists the account's message templates. A save goes from the right and
 * the filled fields to the database reads, stops at the first refusal, and only then opens the
 * unit that writes the row and its log entry. The refusal helpers show the message and build the
 * result in one step, so the caller only has to place the cursor. Names are tested before the unit
 * and again after a failed one, because another computer can take a name in between.
 */
#include "sms/SmsTemplates.h"

#include "app/OperationLog.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/AdoConn.h"
#include "data/TextLength.h"
#include "data/UnitOfWork.h"
#include "sms/SensitiveWords.h"
#include "sms/SmsAccount.h"
#include "sms/SmsTexts.h"
#include "sms/TextLength.h"

#include <QSqlRecord>

namespace sms {

using namespace smstexts;

namespace {
TemplateSave refuseSave(const QString& text, TemplateSave::Field focus, const QString& caption = kHint)
{
    prompt::warning(text, caption);
    return {TemplateSave::Refused, focus, 0};
}

// Another template of the account already has the name (`except` is the
// one being changed).
bool nameTaken(const QString& name, qint64 except)
{
    // A new template passes 0 as `except`, so any row of the account with the name counts; a
    // changed one leaves itself out and can be saved under its present name.
    CAdoConn conn;
    return conn.Scalar(Sql("SELECT count(*) FROM dian.dx_moban WHERE ming=:ming AND mbid<>:id AND userid=:userid")
                           .bind("ming", name)
                           .bind("id", except))
               .toLongLong()
        > 0;
}

// The refusal of a name taken by another template.
TemplateSave refuseTakenName(bool adding)
{
    return adding ? refuseSave(kTemplateExists, TemplateSave::Name, prompt::kError)
                  : refuseSave(kTemplateDuplicate, TemplateSave::Name);
}
}  // namespace

std::optional<SmsTemplate> loadTemplate(qint64 mbid)
{
    CAdoConn conn;
    return conn.First(Sql("SELECT mbid, ming, neirong, xt FROM dian.dx_moban WHERE mbid=:id AND userid=:userid").bind("id", mbid),
                      [&](const QSqlRecord& r) {
                          return SmsTemplate{r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString(),
                                             r.value(3).toInt() == 1};
                      });
}

TemplateSave saveTemplate(const SmsTemplate& t)
{
    if (!rights::check(kFnTemplates, rights::Operate))
        return {TemplateSave::Refused, TemplateSave::None, 0};
    if (t.ming.isEmpty())
        return refuseSave(kNoTemplateName, TemplateSave::Name);
    if (t.neirong.isEmpty())
        return refuseSave(kNoTemplateText, TemplateSave::Text);
    if (measure(t.neirong).tooLong())
        return refuseSave(kTooLong, TemplateSave::Text);
    // Without the switches it is unknown whether the filter is on, so the save ends as Failed, the
    // default of TemplateSave, rather than skipping the word check.
    const std::optional<AccountSwitches> account = accountSwitches();
    if (!account)
        return {};
    if (account->filter) {
        const WordCheck words = CheckMingan(t.neirong);
        if (words == WordCheck::Failed)
            return {};
        if (words == WordCheck::Found) {
            prompt::warning(kTemplateSensitive, kHint);
            return {TemplateSave::SensitiveWord, TemplateSave::Text, 0};
        }
    }

    const bool adding = t.mbid == 0;
    QString name = t.ming;
    if (!adding) {
        // The system flag is taken from the database, not from t.system, which the editor leaves
        // false when saving.
        const std::optional<SmsTemplate> stored = loadTemplate(t.mbid);
        if (!stored)
            return refuseSave(kTemplateMissing, TemplateSave::None);
        if (stored->system)
            name = stored->ming;  // a system template keeps its name
    }
    // Runs after the name is settled, so a system template is measured and compared by its stored
    // name, whatever t.ming holds.
    const QString tooLong = textlength::check(QStringLiteral("dx_moban"), QStringLiteral("ming"), kTemplateColumnName, name);
    if (!tooLong.isEmpty())
        return refuseSave(tooLong, TemplateSave::Name);
    if (nameTaken(name, t.mbid))
        return refuseTakenName(adding);

    CAdoConn conn;
    qint64 mbid = t.mbid;
    // Set inside the unit and read after it, to tell a missing row from a database error.
    bool gone = false;
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        if (adding) {
            mbid = conn.Insert(QStringLiteral("dian.dx_moban"),
                               {{QStringLiteral("userid"), 0}, {QStringLiteral("ming"), name},
                                {QStringLiteral("neirong"), t.neirong}, {QStringLiteral("xt"), 0}},
                               QStringLiteral("mbid"));
            // A key of 0 or less counts as a failed insert; the unit then fails before the log is
            // written.
            return mbid > 0 && operationlog::write(kLogAddTemplate, err);
        }
        if (!conn.ExecuteSQL(Sql("UPDATE dian.dx_moban SET ming=:ming, neirong=:neirong WHERE mbid=:id AND userid=:userid")
                                 .bind("ming", name)
                                 .bind("neirong", t.neirong)
                                 .bind("id", t.mbid)))
            return false;
        gone = conn.numRowsAffected() == 0;  // deleted on another computer
        return !gone && operationlog::write(kLogEditTemplate, err);
    }, &error);
    // The missing row comes first because the UPDATE itself succeeded and left no database error
    // to show; the error text is the last resort, when a taken name does not explain the failure
    // either.
    if (!ok) {
        if (gone)
            return refuseSave(kTemplateMissing, TemplateSave::None);
        // The name taken at the same moment on another computer meets the unique key.
        if (nameTaken(name, t.mbid))
            return refuseTakenName(adding);
        prompt::error(error, prompt::kError);
        return {};
    }
    prompt::info(adding ? kTemplateAdded : kTemplateChanged, prompt::kDoneInfo);
    return {TemplateSave::Saved, TemplateSave::None, mbid};
}

bool removeTemplate(qint64 mbid)
{
    if (!rights::check(kFnTemplates, rights::Operate))
        return false;
    CAdoConn conn;
    bool system = false;
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        // A row already gone gives no value, which toInt turns into 0: it passes as an own
        // template, the DELETE hits no row and the call still returns true.
        const QVariant xt = conn.Scalar(Sql("SELECT xt FROM dian.dx_moban WHERE mbid=:id AND userid=:userid").bind("id", mbid));
        system = xt.toInt() == 1;
        if (system)
            return false;
        // The xt<>1 repeats the test inside the statement, so a row made a system one after the
        // read above is not deleted.
        if (!conn.ExecuteSQL(Sql("DELETE FROM dian.dx_moban WHERE mbid=:id AND xt<>1 AND userid=:userid").bind("id", mbid)))
            return false;
        // Gone already: nothing was deleted, so nothing is logged.
        return conn.numRowsAffected() == 0 || operationlog::write(kLogDeleteTemplate, err);
    }, &error);
    // Tested before `ok`, since this refusal also ends the unit with false but sets no error text
    // of its own.
    if (system)
        prompt::warning(kSystemTemplate, kHint);
    else if (!ok)
        prompt::error(error, prompt::kError);
    return ok;
}

ListSpec templateListSpec()
{
    ListSpec s;
    s.title = kTemplateCaption;
    // The names selected here are the field names that columns, exportColumns and align use below;
    // the key is carried along with no caption and width 0.
    s.query.columns = QStringLiteral("a.mbid, a.ming, a.neirong, CASE WHEN a.xt=1 THEN '%1' ELSE '%2' END AS xitong")
                          .arg(kSystemYes, kSystemNo);
    s.query.from = QStringLiteral("dian.dx_moban a");
    s.query.where = QStringLiteral("a.userid=:userid");
    s.query.orderBy = QStringLiteral("a.mbid");
    s.query.key = QStringLiteral("a.mbid");
    s.columns = {{"mbid", "", 0},
                 {"ming", kTemplateColumnName, twips::pixels(1200)},
                 {"neirong", kTemplateColumnText, twips::pixels(10000)},
                 {"xitong", kTemplateColumnSystem, twips::pixels(800)}};
    s.exportRight = kFnTemplates;
    s.exportFolderName = kTemplateExportFolder;
    s.exportColumns = {{"ming", kTemplateColumnName}, {"neirong", kTemplateExportText}, {"xitong", kTemplateColumnSystem}};
    s.align({"neirong"}, ListColumn::kGeneral);
    s.blankRowWhenEmpty = true;
    s.setUnpaged();
    return s;
}
}
