#pragma once
// Trade partners and customers (dian.danwei) with their opening row in
// dian.qcdanwei. The kind ("单位信息" or "客户信息") is also the rights
// function tested. Every write is one unit of work and tests its own right.
#include "data/AdoConn.h"
#include <QList>
#include <QString>
#include <optional>

struct Partner {
    qint64 dwid = 0;
    QString danwei, pinyin, dizhi, tel, fax, youbian, youjian, lianxiren, kaihu, zhanghao, shuihao, beizhu;
    double yshou = 0, yfu = 0, yshoud = 0, yfud = 0;
};

namespace partners {
// '往来单位' for "单位信息", '客户' for "客户信息".
QString leiOfKind(const QString& kind);

// Opening the dialog: the operate right on the kind, and in edit mode the
// row itself ("记录不存在!"). Both shown; false refuses.
bool mayOpen(CAdoConn& conn, const QString& kind, qint64 dwid);

// Adds (p.dwid == 0) or edits a partner of `kind`. The four amounts are
// written to danwei and qcdanwei only while the books are not open; after
// the opening an edit keeps both. False after a refusal or failure (shown).
bool save(CAdoConn& conn, const QString& kind, Partner& p);
std::optional<Partner> load(CAdoConn& conn, qint64 dwid);

// Deletes the partners whose keys are given, each after its use test, all in
// one unit: one partner in use refuses the whole delete.
bool remove(CAdoConn& conn, const QString& kind, const QList<qint64>& dwids);
}
