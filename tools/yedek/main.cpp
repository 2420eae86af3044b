// tavlora-yedek: backup and restore of the Tavlora database from a shell, for cron jobs on the
// database server and for administrators. Same engine as the program's backup screen.
//
//   tavlora-yedek backup FILE [--gzip] [connection options]
//   tavlora-yedek restore FILE [connection options]
//   tavlora-yedek verify FILE
//
// verify reads a backup (plain or gzip) without touching any database and prints its tables,
// rows per table, views, routines and triggers; it exits 1 when the file is cut or damaged.
// restore reads a gzip-compressed file by its content, whatever its name.
//
// The connection comes from a velorin.ini (--ini PATH, section "Baglanti") and/or the options
// --host --port --database --user --password-file; the password may also come from the
// environment variable TAVLORA_DB_PASSWORD. Progress goes to stderr; the exit status is 0 only
// when the whole backup or restore succeeded.
#include "datamodule.h"
#include "dump.h"
#include "dumpverify.h"
#include "errors.h"
#include "inifile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace
{

void printErr(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

QString readPasswordFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, f.errorString()));
    QString text = QString::fromUtf8(f.readAll());
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

void printOut(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

// Exit status 0 for a whole backup, 1 for a cut or damaged one.
int verify(const QString &path)
{
    try {
        const DumpSummary s = verifyDump(path);
        printOut(QStringLiteral("file: %1 (%2)\n").arg(path, s.compressed ? QStringLiteral("gzip") : QStringLiteral("plain")));
        printOut(QStringLiteral("tables: %1, rows: %2\n").arg(s.tables.size()).arg(s.rows()));
        for (const auto &t : s.tables)
            printOut(QStringLiteral("  %1: %2 rows\n").arg(t.name).arg(t.rows));
        const auto list = [](const QStringList &names) {
            return names.isEmpty() ? QString() : QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
        };
        printOut(QStringLiteral("views: %1%2\n").arg(s.views.size()).arg(list(s.views)));
        printOut(QStringLiteral("routines: %1%2\n").arg(s.routines.size()).arg(list(s.routines)));
        printOut(QStringLiteral("triggers: %1%2\n").arg(s.triggers.size()).arg(list(s.triggers)));
        printOut(QStringLiteral("completion marker: %1\n").arg(s.completed ? QStringLiteral("yes") : QStringLiteral("no")));
        std::fflush(stdout);
        if (!s.error.isEmpty())
            printErr(QStringLiteral("tavlora-yedek: %1: %2\n").arg(path, s.error));
        else if (!s.completed)
            printErr(QStringLiteral("tavlora-yedek: %1: the file does not end with its completion marker (cut off?)\n").arg(path));
        return s.ok() ? 0 : 1;
    } catch (const AppError &e) {
        printErr(QStringLiteral("tavlora-yedek: %1\n").arg(e.message()));
        return 1;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavlora-yedek"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVLORA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Backup and restore of the Tavlora database."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("backup, restore or verify"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the script file"));
    const QCommandLineOption ini(QStringLiteral("ini"),
        QStringLiteral("velorin.ini with the connection settings"), QStringLiteral("path"));
    const QCommandLineOption host(
        QStringLiteral("host"), QStringLiteral("database server"), QStringLiteral("name"));
    const QCommandLineOption port(
        QStringLiteral("port"), QStringLiteral("server port"), QStringLiteral("number"));
    const QCommandLineOption database(
        QStringLiteral("database"), QStringLiteral("database name"), QStringLiteral("name"));
    const QCommandLineOption user(
        QStringLiteral("user"), QStringLiteral("user name"), QStringLiteral("name"));
    const QCommandLineOption passwordFile(QStringLiteral("password-file"),
        QStringLiteral("file whose first line is the password"), QStringLiteral("path"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("no progress on stderr"));
    const QCommandLineOption gzip(QStringLiteral("gzip"), QStringLiteral("backup: write a gzip-compressed file"));
    parser.addOptions({ ini, host, port, database, user, passwordFile, quiet, gzip });
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 2
        || (args.at(0) != QLatin1String("backup") && args.at(0) != QLatin1String("restore")
            && args.at(0) != QLatin1String("verify"))) {
        printErr(parser.helpText());
        return 2;
    }
    if (args.at(0) == QLatin1String("verify"))
        return verify(args.at(1));

    try {
        Tdm::ConnectionSettings s = Tdm::readConnectionSettings(IniFile(parser.value(ini)));
        if (parser.isSet(ini) && !QFile::exists(parser.value(ini)))
            throw FileError(QStringLiteral("Cannot open file \"%1\".").arg(parser.value(ini)));
        if (parser.isSet(host))
            s.host = parser.value(host);
        if (parser.isSet(port)) {
            bool ok = false;
            s.port = parser.value(port).toInt(&ok);
            if (!ok)
                throw ConvertError(QStringLiteral("'%1' is not a valid port").arg(parser.value(port)));
        }
        if (parser.isSet(database))
            s.database = parser.value(database);
        if (parser.isSet(user))
            s.user = parser.value(user);
        if (qEnvironmentVariableIsSet("TAVLORA_DB_PASSWORD"))
            s.password = qEnvironmentVariable("TAVLORA_DB_PASSWORD");
        if (parser.isSet(passwordFile))
            s.password = readPasswordFile(parser.value(passwordFile));

        MyDump dump(s);
        QElapsedTimer shown; // the first report is printed at once, later ones twice a second

        const bool backup = args.at(0) == QLatin1String("backup");
        if (!parser.isSet(quiet)) {
            dump.setProgress([&](const DumpProgress &p) {
                if (shown.isValid() && shown.elapsed() < 500 && p.done != p.total)
                    return true;
                shown.restart();
                if (backup)
                    printErr(QStringLiteral("\r%1 rows of about %2, %3 MB  %4    ")
                                 .arg(p.done)
                                 .arg(p.total)
                                 .arg(p.bytes / (1024 * 1024))
                                 .arg(p.table));
                else
                    printErr(QStringLiteral("\r%1 of %2 MB, %3 statements    ")
                                 .arg(p.bytes / (1024 * 1024))
                                 .arg(p.total / (1024 * 1024))
                                 .arg(p.statements));
                return true;
            });
        }
        if (backup)
            dump.backupToFile(args.at(1), parser.isSet(gzip));
        else
            dump.restoreFromFile(args.at(1));
        if (!parser.isSet(quiet))
            printErr(QStringLiteral("\ndone\n"));
        return 0;
    } catch (const AppError &e) {
        printErr(QStringLiteral("\ntavlora-yedek: %1\n").arg(e.message()));
        return 1;
    }
}
