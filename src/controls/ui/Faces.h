#pragma once
// The faces the forms name: 宋体 and 黑体 stand for the installed CJK faces.
#include <QColor>
#include <QString>

class QWidget;

namespace faces {
inline const QString kSong = QStringLiteral("Noto Serif CJK SC");  // 宋体
inline const QString kHei = QStringLiteral("Noto Sans CJK SC");    // 黑体

// A control's face, size in points and, when given, its text colour.
void setLook(QWidget* w, const QString& family, int points, const QColor& colour = QColor());
}
