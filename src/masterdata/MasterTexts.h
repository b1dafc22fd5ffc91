/*
 * Holds the fixed texts that the master data screens show, test rights with or write to the log,
 * as constants grouped by purpose. Three kinds of use meet here: wording for the user, names that
 * also act as keys, and log texts. Wording may change once the tests follow; a key must also match
 * what is stored or tested elsewhere. Texts that name a record are small functions, so the caller
 * passes the name and the sentence stays here.
 */
#pragma once
// The captions and messages of the product, category, warehouse and store
// screens, in one place; tests assert them.
#include <QList>
#include <QPair>
#include <QString>

namespace mastertexts {
// Captions.
inline const QString kHint = QStringLiteral("提示信息");
// Captions tell kinds of prompt apart: a question, an error and a completed action each have their
// own.
inline const QString kAsk = QStringLiteral("询问信息");
inline const QString kError = QStringLiteral("报错信息");
inline const QString kDoneInfo = QStringLiteral("完成信息");

// Rights functions.
inline const QString kFnProducts = QStringLiteral("商品信息");
// These names identify the functions whose rights are tested, as the category writes do with this
// one. A changed text would name another function, not just alter a label.
inline const QString kFnCategories = QStringLiteral("商品类别设置");
inline const QString kFnWarehouses = QStringLiteral("仓库信息");
inline const QString kFnStores = QStringLiteral("门店信息");

// Categories.
inline const QString kCatNameEmpty = QStringLiteral("请填写类别名称!");
// Blank and "/" are barred because name paths are built with them: a single category called
// "Food/Fruit" would read as Fruit below Food.
inline const QString kCatNameChars = QStringLiteral("添加或修改的类别中不能有空格或/等特殊字符!");
// Duplicates are a matter of siblings: the same name may stand under another parent. Adding and
// editing have their own wording.
inline const QString kCatDuplicateAdd = QStringLiteral("同分级下的该类别已存在或同名,请核实!");
inline const QString kCatDuplicateEdit = QStringLiteral("同分级下的该类别已存在或同名!");
inline const QString kCatRenamed = QStringLiteral("类别修改成功!");
inline const QString kCatAskDelete = QStringLiteral("确认要删除该类别吗?");
// The two obstacles to deleting a category, products that name it and child categories, are told
// apart so that the user knows which to clear first.
inline const QString kCatHasProducts = QStringLiteral("无法完成删除!至少有一条数据包含该类别信息!");
inline const QString kCatHasChildren = QStringLiteral("无法完成删除!该类别还包含有下级分类!");
inline const QString kCatNotChosen = QStringLiteral("未选中!");
// For "Food" the question reads "是否要同时复制Food子类别信息?". A yes concerns the direct children and their
// names only, not the levels below them.
inline QString catAskCopy(const QString& source) { return QStringLiteral("是否要同时复制") + source + QStringLiteral("子类别信息?"); }

// Products.
inline const QString kRecordMissing = QStringLiteral("记录不存在!");
inline const QString kNameEmpty = QStringLiteral("商品名称不能为空!");
// The product dialog's fields, as refusals name them.
inline const QString kFieldName = QStringLiteral("商品名称");
inline const QString kFieldCode = QStringLiteral("商品编码");
inline const QString kFieldItem = QStringLiteral("货号");
inline const QString kFieldSpec = QStringLiteral("规格");
inline const QString kFieldAux = QStringLiteral("辅助类别");
inline const QString kFieldUnit = QStringLiteral("计量单位");
inline const QString kFieldOrigin = QStringLiteral("产地");
inline const QString kFieldPinyin = QStringLiteral("拼音码");
inline const QString kCategoryEmpty = QStringLiteral("商品类别不能为空!");
inline const QString kUnitEmpty = QStringLiteral("计量单位不能为空!");
inline const QString kDealEmpty = QStringLiteral("成交价不能为空!");
inline const QString kCategoryMissing = QStringLiteral("商品类别不存在!");
inline const QString kCodeRequired = QStringLiteral("请扫描或填写商品编码!");
// The message speaks of name, code, specification, category, auxiliary category, item number and
// origin all repeating together, so sharing one of them is not what it describes.
inline const QString kDuplicateProduct =
    QStringLiteral("您所添加或修改的商品,品名,编码,规格,类别,辅助类别,货号以及产地均有重复,请仔细核对!");
inline const QString kProductModified = QStringLiteral("商品信息修改成功!");
// This and the next are worded as notices, not refusals: a member price of 12 against a deal price
// of 10 is pointed out to the user.
inline const QString kMemberAboveDeal = QStringLiteral("注意:会员价已高于成交价!");
inline const QString kWholesaleAboveDeal = QStringLiteral("注意:批发价已高于成交价!");
inline const QString kAskClearFguige = QStringLiteral("是否要清除辅助类别的所有内容?");
inline const QString kAskClearDanwei = QStringLiteral("是否要清除计量单位的所有内容?");
inline const QString kProductInUse = QStringLiteral("无法完成删除!至少有一条单据数据包含该商品信息!");
inline const QString kAskBatchDelete = QStringLiteral("确定要批量删除列表选中的商品吗?");
// The name is set between colon and question mark as passed in, so an empty name leaves a question
// without a subject.
inline QString askDeleteProduct(const QString& name) { return QStringLiteral("确定要删除商品:") + name + QStringLiteral("?"); }
// The optional product fields, switched per account by the shezhi rows of
// group 'shangpin': option name and column.
inline const QList<QPair<QString, QString>> kProductOptions = {
    {QStringLiteral("商品编码"), QStringLiteral("bianma")}, {QStringLiteral("货号"), QStringLiteral("huohao")},
    {QStringLiteral("辅助类别"), QStringLiteral("fguige")}, {QStringLiteral("规格"), QStringLiteral("guige")},
    {QStringLiteral("零售价"), QStringLiteral("linshou")}, {QStringLiteral("折扣"), QStringLiteral("zhekou")},
    {QStringLiteral("会员价"), QStringLiteral("huiyuanjia")}, {QStringLiteral("批发价"), QStringLiteral("pifajia")}};
inline const QString kDefaultWarehouse = QStringLiteral("默认仓库");

// Import.
inline const QString kImportBooksOpen =
    QStringLiteral("系统已开账,只能导入商品基本信息而无法导入期初库存,是否继续?按是继续,按否退出!");
inline const QString kImportNoName = QStringLiteral("导入遇到错误:商品信息不能为空!");
// Ends in a colon so that a reason can follow; the other import errors carry the same opening
// written out in full.
inline const QString kImportError = QStringLiteral("导入遇到错误:");
// Belongs with the field names of the product dialog above, though it stands among the import
// texts.
inline const QString kFieldCategory = QStringLiteral("商品类别");
inline const QString kImportNoCategory = QStringLiteral("导入遇到错误:商品大类不能都为空!");
// Retail price, opening quantity and purchase price have a format message each, so that the user
// can tell which column to correct.
inline const QString kImportBadRetail = QStringLiteral("导入遇到错误:零售价格式不合规范!");
inline const QString kImportBadQty = QStringLiteral("导入遇到错误:期初库存格式不合规范!");
inline const QString kImportBadCost = QStringLiteral("导入遇到错误:进价格式不合规范!");
inline const QString kImportDone = QStringLiteral("数据导入成功!");

// Warehouses.
inline const QString kWhNameEmpty = QStringLiteral("请填写仓库的全称!");
// Speaks of a clash with another warehouse, while the next says that the warehouse already exists.
inline const QString kWhSameAsOther = QStringLiteral("该仓库与另一个同名!");
inline const QString kWhExists = QStringLiteral("该仓库已存在!");
inline const QString kWhAskDelete = QStringLiteral("确定要删除该仓库信息?");
inline const QString kWhInUse = QStringLiteral("无法完成删除!至少有一条相关数据包含该仓库信息!");

// Stores.
inline const QString kStoreNameEmpty = QStringLiteral("请填写或选择门店全名!");
inline const QString kStoreModified = QStringLiteral("门店信息修改成功!");
inline const QString kStoreAskDelete = QStringLiteral("真的要删除该门店吗?");
inline const QString kStoreInUse = QStringLiteral("无法完成删除!至少有一条数据包含该门店信息!");
inline const QString kConfirmStore = QStringLiteral("确认本地商店信息");

// Log texts.
inline const QString kLogAddCategory = QStringLiteral("新增商品类别");
// Log texts name the action alone, without the record concerned. The category writes store theirs
// in the same unit of work as the change, so a failed change leaves no log row.
inline const QString kLogEditCategory = QStringLiteral("修改商品类别");
inline const QString kLogDeleteCategory = QStringLiteral("删除商品类别");
inline const QString kLogAddProduct = QStringLiteral("新增商品");
// Opening stock has its own text, apart from the one for adding a product, so the two can be told
// apart in the log.
inline const QString kLogOpeningStock = QStringLiteral("新增期初库存");
inline const QString kLogEditProduct = QStringLiteral("修改商品");
inline const QString kLogDeleteProduct = QStringLiteral("删除商品");
inline const QString kLogImport = QStringLiteral("导入商品");
inline const QString kLogAddWarehouse = QStringLiteral("新增仓库");
inline const QString kLogEditWarehouse = QStringLiteral("修改仓库");
inline const QString kLogDeleteWarehouse = QStringLiteral("删除仓库");
inline const QString kLogAddStore = QStringLiteral("新增门店");
inline const QString kLogEditStore = QStringLiteral("修改门店");
}
