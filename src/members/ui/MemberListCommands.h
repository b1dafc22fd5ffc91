#pragma once
// The member list's SMS and Excel commands, for the list frame they act on:
// "发送短信" to every member of the list's whole filter (all pages) or to
// one member, and "EXCEL导入" (the export is the list's own, with the
// columns of memberexcel::setExport). The list
// calls them from its buttons and menus.
#include <QString>
#include <functional>

class CListFrame;
class QWidget;

namespace memberlist {
inline const QString kAskGroup = QStringLiteral("是否要给该列表显示的所有会员群发短信?");
inline const QString kNameTooLong = QStringLiteral("会员名字数不能超过4个!");

// The questions and checks, then the send dialog with the ids of the members
// whose phone has 11 characters. `hyidField`/`phoneField` name the list's columns.
void sendToList(CListFrame* list, const QString& hyidField = QStringLiteral("hyid"),
                const QString& phoneField = QStringLiteral("dianhua"));
// The send dialog for one member ("single": name and phone).
void sendToOne(const QString& phone, const QString& name);
// The import of a workbook chosen in the import dialog; `refresh` after it succeeded.
void importFromExcel(QWidget* parent, const std::function<void()>& refresh);
}
