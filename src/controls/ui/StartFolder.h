#pragma once
// Where a file dialog opens: beside the file already named, else in the
// user's documents folder, never the working folder the program was started in.
#include <QString>

QString startFolder(const QString& named = {});
