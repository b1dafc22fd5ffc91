#pragma once
// Saving and deleting members as the member dialog and the member list do:
// the checks with their messages, then the member row and its log row in
// one unit; and the list's query with its totals.
#include "controls/ListSpec.h"
#include "controls/find/Filter.h"
#include "data/AdoConn.h"
#include "members/Members.h"

#include <optional>

namespace memberrecords {

// The field a refused save leaves the focus on.
enum class Field { None, Number, CardType, Name, Phone };

struct SaveResult {
    bool saved = false;
    Field focus = Field::None;
};

// Tests the right "会员信息" (3), the card number, card type and holder, asks
// about a phone that is not 11 digits (Yes stops at the phone), refuses a
// card number the account already has, then writes the member and its log
// row in one unit. A new member's key goes into m.hyid (a new card is
// valid). An edit (m.hyid set) changes the spending, the stored value and
// the points by what was typed over `opened`, the values the dialog showed,
// so that a sale or a card payment posted meanwhile is kept.
SaveResult save(CAdoConn& conn, members::Member& m, const members::Member* opened = nullptr);

// Whether a retail sale or return, a sales line or a stored-value movement
// names the member.
bool inUse(CAdoConn& conn, qint64 hyid);

// Tests the right, then deletes the member with its points exchanges in one
// unit, refused while anything else names it. Asks nothing.
bool remove(CAdoConn& conn, qint64 hyid);

// The lunar birthday of a solar birth date as "%Y-%m-%d" text (lunar
// 1990-02-30 for 1990-03-26); empty outside the lunar table.
QString lunarBirthday(const QDate& solar);
// The date a date picker shows for a stored birthday: the date of the same
// numbers, or for a lunar day the Gregorian month lacks, that month's last day.
QDate pickerDate(const QString& chusheng);

// The card types of the account, in key order: (hylid, name).
QList<QPair<qint64, QString>> cardTypes(CAdoConn& conn);

// The member list: 14 columns, page and whole-filter sums of spending and
// stored value, the search over name, initials, card number and phone.
ListSpec listSpec(int pageSize);
// How the find dialog's fields name the list's columns.
find::ColumnMap findColumns();
}
