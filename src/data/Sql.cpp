#include "data/Sql.h"

#include <QRegularExpression>

bool Sql::hasPlaceholder(const QString& name) const
{
    const QRegularExpression re(QStringLiteral(":%1\\b").arg(QRegularExpression::escape(name)));
    return re.match(m_text).hasMatch();
}
