#pragma once
// A store connection that keeps the text of every statement it runs, for
// tests of the statements a list builds; a page's bound offset written in
// (" OFFSET 40"), as the statement runs it.
#include "data/AdoConn.h"

#include <QStringList>

class RecordingConn : public CAdoConn {
public:
    mutable QStringList texts;

protected:
    bool admits(const Sql& sql, QString* why) const override
    {
        QString text = sql.text();
        for (const auto& [name, value] : sql.binds())
            if (name == QLatin1String(":lf_offset"))
                text.replace(name, QString::number(value.toLongLong()));
        texts.append(text);
        return CAdoConn::admits(sql, why);
    }
};
