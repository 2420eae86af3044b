/*
 * Keeps the folder last chosen in any dialog in g_last and picks where the next dialog opens: the
 * caller's suggestion when usable, else g_last when still usable, else the home folder.
 */
#include "dialogfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{

QString g_last;

bool inside(const QString &folder, const QString &root)
{
    const QString f = QDir::cleanPath(folder), r = QDir::cleanPath(root);
    // The paths are compared after cleaning, and a '/' must follow the root, so /a/bc is not
    // inside /a/b.
    return !r.isEmpty() && (f == r || f.startsWith(r + QLatin1Char('/')));
}

// A folder worth opening: it exists and is not where the program lies (nor its build folder)
// or the folder it was started from.
bool usable(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString home = QDir::cleanPath(QDir::homePath());
    // The home folder is accepted even when it is the start folder or holds the program.
    if (f == home)
        return true;
    const QString program = QDir::cleanPath(QCoreApplication::applicationDirPath());
    const QString above = QFileInfo(program).absolutePath();
    if (inside(f, program) || f == QDir::cleanPath(QDir::currentPath()))
        return false;
    return f != above;
}

} // namespace

namespace DialogFolder
{

QString start(const QString &suggested)
{
    const QString wanted = QDir::fromNativeSeparators(suggested.trimmed());
    if (usable(wanted))
        return QFileInfo(wanted).absoluteFilePath();
    if (usable(g_last))
        return g_last;
    return QDir::homePath();
}

void remember(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(QDir::fromNativeSeparators(path));
    // A chosen file is remembered by its folder.
    g_last = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

void reset()
{
    g_last.clear();
}

} // namespace DialogFolder
