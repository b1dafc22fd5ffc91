#pragma once
// The product record (dian.shangpin) and its writes: the checks of a save,
// add and modify with the pick lists (units, auxiliary categories) and the
// stock rows a new product needs, and deletion behind the use test. Every
// write is one unit of work with its log row and tests the operate right on
// "商品信息" itself.
#include "data/AdoConn.h"
#include "masterdata/ProductPrices.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace products {

struct Product {
    qint64 spid = 0;
    QString spming, bianma, huohao, guige, pinyin, quan, fguige, danwei, chandi;
    ProductPrices prices;
};

enum class Field { None, Name, Category, Unit, Deal, Code };
struct Refusal {
    QString text;  // empty: the save may go on
    Field field = Field::None;
};

// The checks of the product dialog's save, in their order.
Refusal checkSave(CAdoConn& conn, const Product& p, bool adding);

// What the add leaves to the dialog after the product is stored.
enum class FollowUp {
    None,          // the stock row was written (picker, or the quick purchase prompt is off)
    OpeningStock,  // books not opened: enter the opening stock of one warehouse
    QuickPurchase  // books opened: buy the product in at once
};
struct Added {
    qint64 spid = 0;
    qint64 qckcid = 0;
    FollowUp followUp = FollowUp::None;
};

// Adds the product (the save rules applied to p.prices first). False after a
// refusal or failure, already shown. fromPicker: the entity picker's add.
bool add(CAdoConn& conn, Product& p, bool fromPicker, Added* out);
// Writes the changed fields back; no stock row is touched.
bool modify(CAdoConn& conn, Product& p);

std::optional<Product> load(CAdoConn& conn, qint64 spid);
bool booksOpened(CAdoConn& conn);

// True when a document line names the product; *failed when it could not be read.
bool inUse(CAdoConn& conn, qint64 spid, bool* failed = nullptr);

// Deletes one product and its stock rows; refused when in use.
bool removeOne(CAdoConn& conn, qint64 spid);
// Deletes every product of `spids` that no document names, in one unit, and
// reports the others by name. False when nothing could be written.
struct BatchResult {
    QList<qint64> deleted;
    QStringList inUse;  // names of the products kept
};
bool removeMany(CAdoConn& conn, const QList<qint64>& spids, BatchResult* out);

// Pick lists of the dialog, newest first.
QStringList units(CAdoConn& conn);
QStringList auxiliaryCategories(CAdoConn& conn);
bool clearUnits(CAdoConn& conn);
bool clearAuxiliaryCategories(CAdoConn& conn);

// The name of the warehouse a new product's stock goes to when the account
// has none or one; empty when the user must choose among several.
QString soleWarehouseName(CAdoConn& conn, int* count);

}
