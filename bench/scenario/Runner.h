#pragma once
// Runs the document entries of a scenario one by one, headless, through the
// code the screens and list commands run: the document session of the kind
// (DocumentSession::OnConfirm, SaveAsDraft, SaveAsTemplate, opening a draft
// or a template) and the journal's reversal command. An entry may act as a
// named employee, signed in with that employee's level and rights.
#include "Scenario.h"
#include "documents/DocumentSession.h"
#include "documents/KindBehaviour.h"

#include <functional>
#include <memory>

namespace scenario {

class Recorder;

struct Outcome {
    QString kind;
    QString result;   // the number posted, saved as a draft or reversed; the template's name
    QString refusal;  // the text the screen would show
    bool notBuilt = false;
    bool done() const { return !result.isEmpty(); }
    // "JH-2026-12-14-001", "拒绝\t<text>" or "未实现\t<kind>".
    QString text() const;
};

class Runner {
public:
    // theApp's sign-in when the runner is made is its own (the
    // administrator, for the scenario program), used by entries without "as".
    Runner();
    ~Runner();

    // The kind's behaviour; doc::behaviourFor unless set. nullptr: the
    // kind has no posting yet.
    std::function<std::unique_ptr<doc::KindBehaviour>(const doc::DocKind&)> behaviours;

    Outcome run(const DocSpec& d);
    const QList<Outcome>& outcomes() const { return m_outcomes; }

private:
    Outcome act(const DocSpec& d);
    Outcome onDocument(const DocSpec& d, Recorder& r);
    Outcome onReversal(const DocSpec& d, Recorder& r);
    // A counter sale ("零售单") or return ("零售退货单", from the posted sale
    // `sale` when the entry names one) through the counter: its money and
    // card as the cashier types them.
    Outcome onCounterSale(const DocSpec& d, Recorder& r);
    Outcome onTopUp(const DocSpec& d, Recorder& r);
    bool signIn(const QString& employee, QString* refusal);
    QString reference(const QString& number) const;

    QString m_ownBianhao, m_ownJibie, m_ownYgid;
    QString m_signedIn;  // the employee of the last entry; empty: the runner's own sign-in
    QList<Outcome> m_outcomes;
};

// Types the entry's header fields and lines into the session's form as the
// kind's screen takes them: only the fields and grid cells the kind has,
// lines cell by cell in the grid's order. Empty, or the refusal.
QString fillForm(doc::DocumentSession& s, const DocSpec& d, const Recorder& r);

// Whether a table of the kind (lines or header) has that column.
bool kindKeeps(const doc::DocKind& kind, const QString& column);
}
