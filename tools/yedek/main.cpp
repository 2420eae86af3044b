// tavlora-yedek: backup and restore of the Tavlora database from a shell, for cron jobs on the
// database server and for administrators. Same engine as the program's backup screen.
//
//   tavlora-yedek backup FILE  [connection options]
//   tavlora-yedek restore FILE [connection options]
//
// The connection comes from a velorin.ini (--ini PATH, section "Baglanti") and/or the options
// --host --port --database --user --password-file; the password may also come from the
// environment variable TAVLORA_DB_PASSWORD. Progress goes to stderr; the exit status is 0 only
// when the whole backup or restore succeeded.
#include "datamodule.h"
#include "dump.h"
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavlora-yedek"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Backup and restore of the Tavlora database."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("backup or restore"));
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
    parser.addOptions({ ini, host, port, database, user, passwordFile, quiet });
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 2
        || (args.at(0) != QLatin1String("backup") && args.at(0) != QLatin1String("restore"))) {
        printErr(parser.helpText());
        return 2;
    }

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
            dump.backupToFile(args.at(1));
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
