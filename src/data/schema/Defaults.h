#pragma once
// The rows every new store account starts with. They fill the settings
// template (qtsys) that first-run copies, and give the settings service the
// default of a switch.
#include <QList>
#include <QString>

namespace schema::defaults {

struct Setting {  // shezhi: group, option, default switch
    const char* lei;
    const char* ming;
    int canshu;
};
struct Function {  // qxlei: group, function, offered levels (1, 2, 3 or 0)
    const char* lei;
    const char* ming;
    int cha, dayin, caozuo;
};
struct Account {  // kemu
    const char* lei;
    const char* bianhao;
    const char* kemu;
    const char* shuxing;
    int moren;
};
struct SmsTemplate {  // dx_moban
    const char* ming;
    const char* neirong;
};
struct Receipt {  // xiaopiao: the captions printed before each item
    const char* lei;
    const char* title;
    const char* ziti1;
    int daxiao1;
    const char* ziti2;
    int daxiao2;
    const char *bianhao, *shouyin, *fangshi, *shijian, *ming, *shu, *jine, *zherang, *ssjine, *skjine,
        *zhaoling, *hy_bianhao, *hy_ming, *hy_xiaofei, *hy_jifen;
    const char* beizhu;
};

const QList<Setting>& settings();
const QList<Function>& functions();
const QList<Account>& accounts();
const QList<SmsTemplate>& smsTemplates();
const QList<Receipt>& receipts();
const QStringList& units();
QString cashPayment();  // "现金付款"

// Default switch of a (group, option), -1 when the template has no such row.
int settingDefault(const QString& lei, const QString& ming);
}
