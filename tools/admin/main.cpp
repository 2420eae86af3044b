// tavlora-admin: small administration tasks for the run command and administrators.
//   tavlora-admin first-user --ini PATH KULAD "AD SOYAD"
//       When the database has no user, creates one with every right and prints its password.
//   tavlora-admin password --ini PATH KULAD
//       Sets a new random password for KULAD and prints it.
#include "datamodule.h"
#include "errors.h"
#include "inifile.h"
#include "password.h"
#include "yetki.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

// bounded(size) returns an index from 0 to size − 1, so at() stays in range; each of the 12
// characters is drawn separately from the system generator.
QString newPassword()
{
    // Twelve characters, the most a user can type; letters and digits that read unambiguously.
    static const QString alphabet = QStringLiteral("abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString pw;
    for (int i = 0; i < 12; ++i)
        pw += alphabet.at(int(QRandomGenerator::system()->bounded(alphabet.size())));
    return pw;
}

// Values are bound by position to the ? placeholders in the order given; any failed exec throws
// DbError with the driver's message.
QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        throw DbError(q.lastError().text());
    return q;
}

int usage()
{
    std::fprintf(stderr, "usage: tavlora-admin first-user --ini PATH KULAD \"AD SOYAD\"\n"
                         "       tavlora-admin password --ini PATH KULAD\n");
    // Exit status 2 marks a wrong command line, which sets it apart from the 1 returned for a
    // failure inside main's try.
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString ini;
    // --ini may stand anywhere; it and its value are taken out, so that the remaining positions
    // are the command, KULAD and, for first-user, AD SOYAD.
    const int i = args.indexOf(QStringLiteral("--ini"));
    if (i >= 0 && i + 1 < args.size()) {
        ini = args.at(i + 1);
        args.remove(i, 2);
    }
    if (ini.isEmpty() || args.isEmpty())
        return usage();
    try {
        Tdm dm;
        dm.setConnectionSettings(Tdm::readConnectionSettings(IniFile(ini)));
        QSqlDatabase db = dm.connection();
        // first-user needs exactly three remaining arguments; any other count falls through to
        // usage.
        if (args.at(0) == QLatin1String("first-user") && args.size() == 3) {
            QSqlQuery n = run(db, QStringLiteral("select count(*) from kullanicilar"));
            n.next();
            // If any user already exists, first-user exits 0 without changes, so running it again
            // does nothing.
            if (n.value(0).toInt() > 0)
                return 0;
            const QString pw = newPassword();
            // Only Password::hash(pw) is stored; args.at(2) fills adsoyad and args.at(1) fills
            // kulad, in the column order of the insert.
            QSqlQuery ins = run(db, QStringLiteral("insert into kullanicilar (adsoyad,kulad,sifre,aktif,online,yetki) "
                                                   "values (?,?,?,1,0,'1')"),
                                {args.at(2), args.at(1), Password::hash(pw)});
            const QVariant id = ins.lastInsertId();
            // One row for each name Yetki::adlar returns, with read and write both set, tied to
            // the new user through lastInsertId.
            for (const QString &right : Yetki::adlar())
                run(db, QStringLiteral("insert into kullaniciyetkiler (kulid,yetkiadi,okuma,yazma) values (?,?,1,1)"),
                    {id, right});
            std::printf("Kullanıcı adı: %s\nŞifre: %s\n", args.at(1).toUtf8().constData(), pw.toUtf8().constData());
            return 0;
        }
        if (args.at(0) == QLatin1String("password") && args.size() == 2) {
            const QString pw = newPassword();
            QSqlQuery up = run(db, QStringLiteral("update kullanicilar set sifre=? where kulad=?"),
                               {Password::hash(pw), args.at(1)});
            // No row changed means that no user has that kulad.
            if (up.numRowsAffected() < 1)
                throw AppError(QStringLiteral("no user named ") + args.at(1));
            std::printf("Kullanıcı adı: %s\nŞifre: %s\n", args.at(1).toUtf8().constData(), pw.toUtf8().constData());
            return 0;
        }
    } catch (const AppError &e) {
        std::fprintf(stderr, "tavlora-admin: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    // Reached for an unknown command or a wrong argument count.
    return usage();
}
