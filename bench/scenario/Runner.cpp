// One scenario entry at a time: sign-in, the document's action or the
// reversal, and the outcome line.
#include "Runner.h"
#include "Recorder.h"
#include "app/MirlApp.h"
#include "app/SignIn.h"
#include "documents/KindBehaviours.h"
#include "documents/Messages.h"
#include "documents/Reversal.h"
#include "documents/retail/RetailSale.h"
#include "members/TopUp.h"

#include <QRegularExpression>

namespace scenario {

// Runs scenario entries one after another against the application and gives each an Outcome: a
// result, a refusal or not built. run calls act, which resolves references to earlier entries,
// signs in the entry's employee, installs a Recorder for the prompts and passes on to onReversal
// or onDocument. The entries share the sign-in held in theApp and the list of outcomes, so their
// order matters. The destructor puts back the sign-in found at construction.
QString Outcome::text() const
{
    // Tested first, because such an outcome carries neither a result nor a refusal.
    if (notBuilt)
        return QStringLiteral("未实现\t") + kind;
    if (done())
        return result;
    return QStringLiteral("拒绝\t") + refusal;
}

// Keeps the sign-in of the moment, to which entries without an employee return; a Runner must
// therefore be made after the user's own sign-in.
Runner::Runner()
    : behaviours([](const doc::DocKind& k) { return doc::behaviourFor(k.name); }),
      m_ownBianhao(theApp.m_strYgBianhao), m_ownJibie(theApp.m_strJibie), m_ownYgid(theApp.m_strYgid)
{
}

Runner::~Runner()
{
    theApp.m_strYgBianhao = m_ownBianhao;
    theApp.m_strJibie = m_ownJibie;
    theApp.m_strYgid = m_ownYgid;
}

Outcome Runner::run(const DocSpec& d)
{
    Outcome out = act(d);
    // Refused entries are kept too, so that position N in the list stays entry N for later "@N"
    // references.
    m_outcomes << out;
    return out;
}

Outcome Runner::act(const DocSpec& entry)
{
    // A copy, as the references are replaced in it by the numbers they stand for.
    DocSpec d = entry;
    d.number = reference(d.number);
    if (d.header.contains(QStringLiteral("sale")))
        d.header[QStringLiteral("sale")] = reference(d.header.value(QStringLiteral("sale")));
    Outcome out;
    out.kind = d.kind;
    // Before the Recorder is made: a failed sign-in gives its own reason and the document is never
    // touched.
    if (!signIn(d.as, &out.refusal))
        return out;
    // A reversal's question is answered yes.
    Recorder r(d.action == kReverse ? QStringList(d.yes) << doc::reversal::kConfirm : d.yes);
    return d.action == kReverse ? onReversal(d, r) : onDocument(d, r);
}

// "@N": what entry N gave (its number, or its template's name).
QString Runner::reference(const QString& number) const
{
    static const QRegularExpression ref(QStringLiteral("^@(\\d+)$"));
    const QRegularExpressionMatch m = ref.match(number);
    // "@3" gives index 2, the third outcome. Text without the pattern, "@0" or an entry not yet
    // run is returned unchanged; a reference to a refused entry gives that entry's result as it
    // stands.
    const int i = m.hasMatch() ? m.captured(1).toInt() - 1 : -1;
    return i >= 0 && i < m_outcomes.size() ? m_outcomes[i].result : number;
}

bool Runner::signIn(const QString& employee, QString* refusal)
{
    // Entries in a row for the same employee need no new sign-in.
    if (employee == m_signedIn)
        return true;
    if (employee.isEmpty()) {
        theApp.m_strYgBianhao = m_ownBianhao;
        theApp.m_strJibie = m_ownJibie;
        theApp.m_strYgid = m_ownYgid;
        m_signedIn.clear();
        return true;
    }
    // As the sign-in dialog leaves it, with the employee's level and number.
    CAdoConn conn;
    // With several employees of one name, the one with the lowest ygid is taken.
    const CRecordset rs = conn.GetRecordSet(
        Sql("SELECT ygid, bianhao, jibie FROM dian.yuangong WHERE ming=:n AND userid=:userid ORDER BY ygid LIMIT 1").bind("n", employee));
    if (rs.IsEOF()) {
        *refusal = QStringLiteral("没有这个员工: ") + employee;
        return false;
    }
    if (!signin::completeSignIn(rs.GetCollect("bianhao"), rs.GetCollect("jibie"), rs.GetCollect("ygid"), refusal))
        return false;
    // Set only after success, so a failed sign-in is not taken for done when the next entry names
    // the same employee.
    m_signedIn = employee;
    return true;
}

Outcome Runner::onReversal(const DocSpec& d, Recorder& r)
{
    // The journal's command on the document's row, which gives its kind.
    Outcome out;
    out.kind = d.kind;
    // A kind given in the entry is used as it is; otherwise the document's earliest row, by lsid,
    // supplies it.
    if (out.kind.isEmpty()) {
        CAdoConn conn;
        out.kind = conn.Scalar(Sql("SELECT lei FROM dian.liushui WHERE bianhao=:b AND userid=:userid ORDER BY lsid LIMIT 1")
                                   .bind("b", d.number)).toString();
        if (out.kind.isEmpty()) {
            out.refusal = doc::reversal::kNotFound;
            return out;
        }
    }
    switch (doc::reversal::reverseDocument(d.number, out.kind)) {
    case doc::reversal::Outcome::Reversed:
        // The number of the document reversed, so a later "@N" to this entry leads back to that
        // document.
        out.result = d.number;
        break;
    case doc::reversal::Outcome::NotSupported:
        out.notBuilt = true;
        break;
    default:
        // Any other outcome takes its reason from what was shown or declined during the call.
        out.refusal = r.refusal();
    }
    return out;
}

Outcome Runner::onDocument(const DocSpec& d, Recorder& r)
{
    Outcome out;
    out.kind = d.kind;
    // A stored draft or template names its kind on its list row.
    const bool draft = d.action == kPostDraft, fromTemplate = d.action == kPostTemplate;
    CAdoConn conn;
    if (out.kind.isEmpty() && (draft || fromTemplate)) {
        // Drafts are found by number but templates by name, so a template entry without a kind
        // must give its name.
        out.kind = conn.Scalar(draft ? Sql("SELECT lei FROM dian.caogao WHERE bianhao=:n AND userid=:userid ORDER BY cgid LIMIT 1").bind("n", d.number)
                                     : Sql("SELECT lei FROM dian.moban WHERE ming=:n AND userid=:userid").bind("n", d.name))
                       .toString();
        if (out.kind.isEmpty()) {
            out.refusal = doc::msg::kNotFound;
            return out;
        }
    }
    // An unknown kind name gives null here and then no behaviour; unless it is the top-up, the
    // entry ends as not built.
    const doc::DocKind* kind = doc::kindByName(out.kind);
    std::unique_ptr<doc::KindBehaviour> behaviour = kind ? behaviours(*kind) : nullptr;
    // The top-up has no lines and no document session: it posts through its
    // own service, as its dialog does.
    if (!behaviour && out.kind == topup::kKind) {
        if (d.action == kPost)
            return onTopUp(d, r);
        out.refusal = (d.action == kTemplate || d.action == kPostTemplate ? QStringLiteral("没有模板: ")
                                                                          : QStringLiteral("没有草稿: "))
                      + out.kind;
        return out;
    }
    if (!behaviour) {
        out.notBuilt = true;
        return out;
    }
    // The counter's sale and return go through the counter.
    if (d.action == kPost && dynamic_cast<retail::RetailSale*>(behaviour.get()))
        return onCounterSale(d, r);
    // A kind without drafts or templates has no button for them.
    if ((d.action == kDraft && !kind->drafts) || (d.action == kTemplate && !kind->templates)) {
        out.refusal = (d.action == kDraft ? QStringLiteral("没有草稿: ") : QStringLiteral("没有模板: ")) + kind->name;
        return out;
    }
    // What to open is handed over through theApp, not as arguments, so both values are set before
    // the session is created. A new document clears the number left by the entry before.
    theApp.m_strOpenMode = draft ? doc::kModeDraft : fromTemplate ? doc::kModeTemplate : doc::kModeNew;
    theApp.m_strOpenBianhao = draft ? d.number : fromTemplate ? d.name : QString();
    doc::DocumentSession s(*kind, *behaviour);
    if (!s.open()) {
        out.refusal = r.refusal();
        return out;
    }
    // For a draft d.number says which one to open, so it is not written again; for the others it
    // replaces the number in the head.
    if (!draft && !d.number.isEmpty())
        s.head().number = d.number;
    // An empty text means the form was filled; otherwise it is the reason, and nothing is saved or
    // posted.
    out.refusal = fillForm(s, d, r);
    if (!out.refusal.isEmpty())
        return out;
    // The two saving actions come first; a new document, a draft and a template to be posted all
    // end in OnConfirm.
    if (d.action == kDraft) {
        if (s.SaveAsDraft())
            out.result = s.m_strPostingNumber;
    } else if (d.action == kTemplate) {
        // The name the dialog proposes when none is typed.
        const QString name = d.name.isEmpty() ? doc::proposeTemplateName(s.conn()) : d.name;
        if (s.SaveAsTemplate(name))
            out.result = name;
    } else if (s.OnConfirm()) {
        out.result = s.m_strPostingNumber;
    }
    // One place for all three ways to fail: the save or the posting returned false, and the
    // Recorder holds the reason.
    if (!out.done())
        out.refusal = r.refusal();
    return out;
}
}
