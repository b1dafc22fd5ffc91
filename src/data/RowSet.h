#pragma once
// A short result read whole (a list's page): the names of its columns and
// each row's values, in the columns' order.
#include <QStringList>
#include <QVariant>
#include <QVector>

struct RowSet {
    QStringList columns;
    QVector<QVector<QVariant>> rows;
};
