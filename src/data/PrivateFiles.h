#pragma once
// The program's own folders and files hold password digests and the
// business's books: like the settings file they are readable by their owner
// only (folders 0700, files 0600), whatever the user's umask.
#include <QString>

namespace privatefiles {
// Creates the folder where missing and leaves it to its owner alone.
bool makeFolder(const QString& path);
// An existing file of ours: owner read and write only.
void protect(const QString& file);
}
