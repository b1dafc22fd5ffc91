/*
 * Holds the texts as inline constants, so that sources including this header share one object for
 * each. Those ending in a colon are prefixes that want a detail after them: importFile, for one,
 * appends the file error or the parse reason to kNotOurs.
 */
#pragma once
// Every text the printing screens show, in one place; tests assert them.
#include <QString>

namespace printtext {
inline const QString kWarning = QStringLiteral("警告信息");
inline const QString kInfo = QStringLiteral("提示信息");
inline const QString kDone = QStringLiteral("完成");

inline const QString kTemplateMissing = QStringLiteral("指定的报表文件丢失或D盘不可用!重新安装可解决问题!");
inline const QString kNameEmpty = QStringLiteral("打印报表样式不能为空!");
inline const QString kKeepOne = QStringLiteral("删除失败!您至少要保留一种报表打印样式!");
inline const QString kImported = QStringLiteral("报表导入成功!");
// The name goes in unquoted between the text and its exclamation mark: "A" gives 报表成功保存为样式A!
inline QString savedAs(const QString& name) { return QStringLiteral("报表成功保存为样式") + name + QStringLiteral("!"); }

// Our own texts where the old program had none.
inline const QString kCrystalRefused = QStringLiteral(
    "不能导入Crystal Reports报表文件(.rpt)。本系统使用自己的报表样式文件(.json),请选择在\"保存报表\"中保存或从其他电脑复制的样式文件。");
inline const QString kNotOurs = QStringLiteral("导入失败!所选文件不是本系统的报表样式文件:");
inline const QString kNoPrinter = QStringLiteral("没有找到可用的打印机。请先在系统中添加打印机,或用\"导出PDF\"保存为PDF文件。");
inline const QString kPdfSaved = QStringLiteral("PDF文件已保存:");
inline const QString kPdfFailed = QStringLiteral("PDF文件保存失败:");
inline const QString kNoTable = QStringLiteral("打印数据不存在:");
inline const QString kLinkText = QStringLiteral("让我们为您订制更适合您的报表样式");
}
