#pragma once
// Member card types (dian.hylei) with their discount (hyzhekou) and points
// (hyjifen) rules: load, save with the log row in one unit, delete while no
// member holds the type, and the list's query.
//
// Switching a rule off clears only the type's flag and keeps the rule's row;
// switching it on again writes the values then given over that row.
#include "controls/ListSpec.h"
#include "data/AdoConn.h"

#include <QString>
#include <optional>

namespace cardtypes {

struct CardType {
    qint64 hylid = 0;  // 0: a new type
    QString lei;
    bool discount = true;
    QString percent = QStringLiteral("100");  // "折扣比例", digits
    bool points = false;
    QString unit = QStringLiteral("1");    // "每消费"
    QString earned = QStringLiteral("1");  // "积"
    QString beizhu;
};

// The type with its rule rows (a rule without a row keeps the defaults).
std::optional<CardType> load(CAdoConn& conn, qint64 hylid);

// Tests the right, the name and its uniqueness, then writes the type, the
// rule rows it needs and the log row in one unit. A new type's key goes into
// t.hylid. Refusals and errors are shown; true when saved.
bool save(CAdoConn& conn, CardType& t);

// Tests the right, then deletes the type with its rule rows in one unit,
// refused while a member holds it. Asks nothing; the caller asked first.
bool remove(CAdoConn& conn, qint64 hylid);

// The ratio "比例" shown for the typed spending unit and points.
QString ratioText(const QString& unit, const QString& earned);

// Every card type of the account in key order (no paging).
ListSpec listSpec();
}
