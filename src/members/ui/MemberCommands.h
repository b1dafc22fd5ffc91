#pragma once
// The member list's commands that open other screens, as a table the
// screens fill in: a screen registers its opener with one line, and until
// it does the command stays in the list's menus, disabled.
//
//     membercommands::setRowOpener(membercommands::Row::Redeem,
//         [](QWidget* parent, const membercommands::Chosen& m) { ...; return saved; });
//
// The list tests each command's right (and asks for the period of a
// history) before it calls the opener.
#include "controls/ui/XzsjdDlg.h"

#include <QString>
#include <functional>
#include <optional>

class CHyxinxiView;
class QWidget;

namespace membercommands {

// The member of the row the command was chosen on.
struct Chosen {
    qint64 hyid = 0;
    QString bianhao, cardType, ming;
    qint64 jifen = 0;
    // The histories: the period chosen in the period dialog.
    std::optional<ChosenPeriod> period;
};

// Commands of the right-click menu on a member row.
enum class Row { Purchases, TopUp, TopUpHistory, Redeem, RedeemHistory, SendSms };
// Commands of the whole list: its buttons and the export/import menu.
// Opened runs once the list, opened by its command, is on screen.
enum class List { Birthday, GroupSms, ExportExcel, ImportExcel, Opened };

// True when the member's figures may have changed (the list refreshes).
using RowOpener = std::function<bool(QWidget* parent, const Chosen& member)>;
using ListOpener = std::function<void(CHyxinxiView* list)>;

void setRowOpener(Row command, RowOpener open);
void setListOpener(List command, ListOpener open);
RowOpener rowOpener(Row command);
ListOpener listOpener(List command);
}
