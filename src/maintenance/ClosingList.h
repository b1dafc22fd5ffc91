#pragma once
// The closing list ("扎帐列表"): the account's closings not removed from
// the list, and what its buttons do with one of them. Questions and
// messages go through the prompt; the dialog only shows the rows.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace closinglist {
inline const QString kTitle = QStringLiteral("扎帐列表");
inline const QString kNotHere = QStringLiteral("已扎账目未保存在本地,请在扎帐所在使用端打开!");
inline const QString kRemoved = QStringLiteral("该扎帐已从列表中删除,如需恢复可通过系统维护-恢复默认设置完成");
QString askOpen(const QString& name);    // "确认要打开已扎账目:" + name + "吗?"
QString askAgain(const QString& name);   // "您打开的已扎账目:" + name + "没有完成,是否重新扎帐?"
QString askRemove(const QString& name);  // "确认要删除已扎账目:" + name + "吗?"

struct Row {
    qint64 zzid = 0;
    QString ming, employee, store;
    QString shijian;  // "yyyy-MM-dd HH:mm:ss"
    bool finished = false;
    qint64 did = 0;
    QString wenjian;
};

// In zzid order, with the employee and store names; nothing after a
// failure (shown).
std::optional<QList<Row>> rows();

// Both writers below need level 3 of kTitle (the list opens at level 1);
// a refusal is shown before any question and changes nothing.
enum class Open { Nothing, Shown, RunAgain };
// "查看扎帐数据" on a row: after its question, a closing of another
// computer is refused; a finished one goes to the archive viewer; an
// unfinished one, after its question, is to be run again under its name.
Open open(const Row& row);

// "删除账目": after its question, the row leaves the list (moren 2); true
// when it did (then its message has been shown).
bool remove(const Row& row);
}
