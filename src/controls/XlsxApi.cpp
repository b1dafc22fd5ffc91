/*
 * Binds libxlsxwriter at run time and hands out a table of its functions. XlsxApi::get() runs
 * load() once per process, and load() either fills g_api and sets g_ok or leaves the reason in
 * g_error. Callers get a complete table or nullptr, and a failed load is not tried again.
 */
#include "controls/XlsxApi.h"

#include <QString>
#include <dlfcn.h>
#include <mutex>

namespace {
XlsxApi g_api;
bool g_ok = false;
QString g_error;

template <typename F>
bool resolve(void* h, const char* name, F& out)
{
    out = reinterpret_cast<F>(dlsym(h, name));
    if (!out)
        g_error = QStringLiteral("libxlsxwriter lacks %1").arg(QLatin1String(name));
    return out != nullptr;
}

void load()
{
    void* h = nullptr;
    for (const char* name : {"libxlsxwriter.so.4", "libxlsxwriter.so"})
        if ((h = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND)))
            break;
    if (!h) {
        // dlerror() tells of the latest failure, so the message is about the unversioned name,
        // which is tried last.
        g_error = QStringLiteral("无法加载EXCEL导出库: %1").arg(QString::fromLocal8Bit(dlerror()));
        return;
    }
    // The chain stops at the first missing symbol, the one g_error then names. The handle stays
    // open because the pointers lead into the library.
    g_ok = resolve(h, "workbook_new", g_api.workbook_new) && resolve(h, "workbook_new_opt", g_api.workbook_new_opt)
           && resolve(h, "workbook_add_worksheet", g_api.workbook_add_worksheet)
           && resolve(h, "workbook_add_format", g_api.workbook_add_format)
           && resolve(h, "workbook_close", g_api.workbook_close) && resolve(h, "format_set_align", g_api.format_set_align)
           && resolve(h, "worksheet_set_column", g_api.worksheet_set_column)
           && resolve(h, "worksheet_write_string", g_api.worksheet_write_string)
           && resolve(h, "worksheet_write_number", g_api.worksheet_write_number)
           && resolve(h, "lxw_strerror", g_api.lxw_strerror);
}
}

const XlsxApi* XlsxApi::get(QString* error)
{
    static std::once_flag once;
    std::call_once(once, load);
    if (!g_ok && error)
        *error = g_error;
    return g_ok ? &g_api : nullptr;
}
