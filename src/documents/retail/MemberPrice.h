#pragma once
// The price a counter line starts with (LookupRetailPrice): the member typed
// or picked in 会员 is found by card number, name or telephone among valid
// cards; a card type that grants its discount prices at its percent of the
// retail price; else a member price strictly between 0 and the retail price;
// else the product's own discount and deal price. The price is fixed when the
// line is added: a member typed later does not reprice it.
#include "data/AdoConn.h"
#include "data/Recordset.h"
#include "members/CounterService.h"

#include <QString>

namespace retail {

struct LinePrice {
    double retail = 0;  // the product's retail price (linshou)
    int discount = 0;   // whole percent
    double price = 0;   // the deal price
};

// The member a counter form names: with `anyText` a valid card by number,
// holder or phone (the sale); else the card of that number, void or not
// (the return prices by it; its checkout refuses a void one unless the
// sale it takes back was credited to it).
members::CardMatch findMember(CAdoConn& conn, const QString& text, bool anyText);

// The price of `product`, a read row with linshou, huiyuanjia, zhekou and chengjiao.
LinePrice priceFor(CAdoConn& conn, const CRecordset& product, const QString& memberText, bool anyText);
}
