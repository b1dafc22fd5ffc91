#pragma once
// An export to Excel as every list and report runs it: the wait line
// "正在导出,请稍候..." while `write` makes the file, then the file handed
// to the desktop. Where no program opens it (no desktop launcher), a
// message names the saved file, so that the user can find it.
#include <QString>
#include <functional>

inline const QString kExportedTo = QStringLiteral("导出完成,文件已保存为:\n");

// The path, or empty when the export failed (its error has been shown).
QString runExport(const QString& path, const std::function<bool(QString* error)>& write, bool openAfterwards = true);

// Opens a saved file through the desktop, else says where it is.
void showExportedFile(const QString& path);
