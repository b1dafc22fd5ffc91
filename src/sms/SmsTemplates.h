#pragma once
// The account's SMS templates (dian.dx_moban): saved with the send dialog's
// length and sensitive-word checks, each save or delete one unit with its
// log row; a system template (xt 1) keeps its name and is never deleted.
// Writing needs "短信模板" at level 3, the export level 2.
#include "controls/ListSpec.h"

#include <QString>
#include <optional>

namespace sms {

struct SmsTemplate {
    qint64 mbid = 0;  // 0 for a new one
    QString ming, neirong;
    bool system = false;
};

// One template of the account; nothing when it is gone (or the read failed, shown).
std::optional<SmsTemplate> loadTemplate(qint64 mbid);

struct TemplateSave {
    enum Kind { Saved, Refused, SensitiveWord, Failed } kind = Failed;
    enum Field { None, Name, Text } focus = None;  // where the dialog puts the cursor
    qint64 mbid = 0;                               // the template saved
};

// Adds (t.mbid 0) or changes a template after the checks in the order the
// user meets them; shows every refusal, failure and the success itself.
// SensitiveWord: the refusal was shown and the dialog shows the word list next.
TemplateSave saveTemplate(const SmsTemplate& t);

// Deletes an own template with its log row; refuses a system one.
bool removeTemplate(qint64 mbid);

// The template list: its columns, order and export.
ListSpec templateListSpec();
}
