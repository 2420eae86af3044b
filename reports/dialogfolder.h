#pragma once

#include <QString>

// Where a file or folder dialog opens: the folder the caller suggests when it is a real one
// of the user's, else the last folder the user chose in any dialog, else the home folder.
// Never the program's own folder or the folder it was started from, which are build or
// install folders nobody keeps files in.
namespace DialogFolder
{

QString start(const QString &suggested = QString());
// A dialog returned `path` (a file or a folder): the next dialog opens there.
void remember(const QString &path);
// Forgets the last folder (tests).
void reset();

} // namespace DialogFolder
