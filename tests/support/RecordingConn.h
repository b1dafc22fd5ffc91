#pragma once
// A store connection that keeps the text of every statement it runs, for
// tests of the statements a list builds.
#include "data/AdoConn.h"

#include <QStringList>

class RecordingConn : public CAdoConn {
public:
    mutable QStringList texts;

protected:
    bool admits(const Sql& sql, QString* why) const override
    {
        texts.append(sql.text());
        return CAdoConn::admits(sql, why);
    }
};
