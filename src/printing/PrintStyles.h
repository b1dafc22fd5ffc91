#pragma once
// Saving and importing the template of a style; the style rows themselves
// are PrintStyleTable.h.
#include "printing/PrintStyleTable.h"
#include "printing/ReportTemplate.h"

namespace printstyle {
// Saves `tmpl` as the style `name` of the key and makes it the default: a
// new style gets a new row, an existing one is re-pointed to the new file.
bool saveAs(CAdoConnPrint& conn, const QString& mulu, const QString& name, const report::ReportTemplate& tmpl,
            QString* error);

// Imports a template file as the key's style "导入样式" (one per key; a second
// import re-points it) and makes it the default. Crystal Reports files and
// anything else that is not a template of ours are refused.
bool importFile(CAdoConnPrint& conn, const QString& mulu, const QString& path, QString* error);
}
