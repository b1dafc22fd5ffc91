#pragma once
// libxlsxwriter, loaded on first use with its own zip library bound ahead of
// the process's: QuaZip exports minizip's symbol names with other
// signatures, and a plain link would let libxlsxwriter's zip calls land in
// QuaZip (a crash on the first close).
#include <QString>
#include <xlsxwriter.h>

struct XlsxApi {
    lxw_workbook* (*workbook_new)(const char*);
    lxw_workbook* (*workbook_new_opt)(const char*, lxw_workbook_options*);
    lxw_worksheet* (*workbook_add_worksheet)(lxw_workbook*, const char*);
    lxw_format* (*workbook_add_format)(lxw_workbook*);
    lxw_error (*workbook_close)(lxw_workbook*);
    void (*format_set_align)(lxw_format*, uint8_t);
    lxw_error (*worksheet_set_column)(lxw_worksheet*, lxw_col_t, lxw_col_t, double, lxw_format*);
    lxw_error (*worksheet_write_string)(lxw_worksheet*, lxw_row_t, lxw_col_t, const char*, lxw_format*);
    lxw_error (*worksheet_write_number)(lxw_worksheet*, lxw_row_t, lxw_col_t, double, lxw_format*);
    char* (*lxw_strerror)(lxw_error);

    // nullptr when the library cannot be loaded (the reason in *error).
    static const XlsxApi* get(QString* error = nullptr);
};
