#pragma once
// The generated store that the list and picker benchmarks share, and the
// search texts its names contain (see the extra words of StoreGenerator.cpp).
#include "BenchEnv.h"
#include "StoreGenerator.h"

#include <QList>
#include <QString>

namespace bench {

// --products N (1,000,000), --documents N (1,000,000 journal rows),
// --movements N (10,000,000), --suppliers and --customers (50,000 each).
inline storegen::Sizes storeSizes(const Env& env)
{
    storegen::Sizes s;
    s.products = env.arg("--products", "1000000").toLongLong();
    s.documents = env.arg("--documents", "1000000").toLongLong();
    s.movements = env.arg("--movements", "10000000").toLongLong();
    s.suppliers = env.arg("--suppliers", "50000").toInt();
    s.customers = env.arg("--customers", "50000").toInt();
    return s;
}

struct SearchText {
    QString what;  // "rare 2 characters"
    QString text;
};

// Rare and frequent texts of one to four characters, one that nothing
// contains, pinyin initials, a code fragment and a whole barcode.
inline QList<SearchText> searchTexts()
{
    return {{"frequent 1 character", QStringLiteral("奶")},
            {"rare 1 character", QStringLiteral("鑫")},
            {"frequent 2 characters", QStringLiteral("康师")},
            {"rare 2 characters", QStringLiteral("师绿")},
            {"rarer 2 characters", QStringLiteral("礼盒")},
            {"very frequent 3 characters", QStringLiteral("家庭装")},
            {"frequent 3 characters", QStringLiteral("特浓型")},
            {"rare 3 characters", QStringLiteral("限量版")},
            {"very frequent 4 characters", QStringLiteral("经典原味")},
            {"frequent 4 characters", QStringLiteral("无添加剂")},
            {"rare 4 characters", QStringLiteral("周年纪念")},
            {"4 characters", QStringLiteral("康师绿茶")},
            {"nothing", QStringLiteral("可乐")},
            {"initials, 2 letters", QStringLiteral("KS")},
            {"initials, 4 letters", QStringLiteral("KSLC")},
            {"code fragment", QStringLiteral("H4321")},
            {"whole barcode", QStringLiteral("6900000777777")}};
}
}
