#pragma once
// Hooks through which the record dialogs serve the picker and the find
// dialogs without these knowing the dialogs: "新增" in the picker and the
// "类别" buttons of the find and advanced query dialogs.
//
//   picker::setAddHandler(picker::Record::Warehouse, [](QWidget* parent) -> qint64 {
//       CCangkuDlg dlg(parent); dlg.m_strMode = "add"; dlg.m_strFrom = "bDlg";
//       return dlg.DoModal() == QDialog::Accepted ? dlg.savedKey() : 0; });
//   picker::setCategoryChooser([](QWidget* parent) { ...; return fullPath; });
#include "controls/picker/PickerKinds.h"

#include <functional>

class QWidget;

namespace picker {

// Opens the record dialog in add mode; returns the key of the saved record,
// 0 when the dialog was cancelled or refused.
using AddHandler = std::function<qint64(QWidget* parent)>;
void setAddHandler(Record record, AddHandler handler);
AddHandler addHandler(Record record);

// Lets the user choose a product category; returns its full path (quan),
// empty when cancelled.
using CategoryChooser = std::function<QString(QWidget* parent)>;
void setCategoryChooser(CategoryChooser chooser);
CategoryChooser categoryChooser();
}
