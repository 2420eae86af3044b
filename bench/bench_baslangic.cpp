// Start and sign-in. "Start to login window": the program's own start after its process is
// loaded (the call journal, a connection to the server with the upgrade's check, the login
// window shown and painted), with the process's start (loading the program and its libraries,
// measured as `tavlora --version`) as a figure of its own. "Sign-in to main screen": from the
// login button to the main screen shown and painted with its counters and pending calls.
#include "bench.h"

#ifdef HAVE_TAVLORA_SCREENS

#include "anaekran.h"
#include "cagrigunlugu.h"
#include "datamodule.h"
#include "girisekrani.h"
#include "masa_ortak.h"
#include "migrations.h"
#include "password.h"
#include "programsonu.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSqlError>
#include <QPushButton>
#include <QSqlDatabase>

namespace
{

void boya(QWidget *w)
{
    QApplication::processEvents();
    w->repaint();
}

void benchBaslangic(BenchContext &ctx)
{
    using namespace masa_bench;
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tavlora");
    if (QFile::exists(program)) {
        ctx.measure(QStringLiteral("start: process and libraries loaded (tavlora --version)"), 10, [&] {
            QProcess p;
            p.start(program, { QStringLiteral("--version") });
            p.waitForFinished(10000);
        });
    }

    QTemporaryDir klasor;
    int n = 0;
    ctx.measure(QStringLiteral("start to login window (journal, connection, upgrade check, window painted)"), 10, [&] {
        auto gunluk = std::make_unique<CagriGunlugu>(klasor.path() + QStringLiteral("/g%1").arg(++n));
        const QString ad = QStringLiteral("baslangic%1").arg(n);
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(ctx.db(), ad);
            db.open();
            Migrations::upgrade(db);
            Tkulgiris giris;
            giris.show();
            boya(&giris);
            giris.close();
        }
        QSqlDatabase::removeDatabase(ad);
    });

    // A user of the benchmark's own with an argon2id hash, as the program stores them.
    QSqlQuery q(ctx.db());
    q.exec(QStringLiteral("delete from kullanicilar where kulad = 'bench'"));
    q.prepare(QStringLiteral("insert into kullanicilar (adsoyad, kulad, sifre, aktif) values ('Bench', 'bench', ?, 1)"));
    q.addBindValue(Password::hash(QStringLiteral("bench-sifre")));
    if (!q.exec()) {
        ctx.report(QStringLiteral("sign-in to main screen"), QStringLiteral("no user: %1").arg(q.lastError().text()));
        return;
    }
    BenchPty pty;
    if (!masaKur(ctx, klasor, pty, QStringLiteral("sign-in to main screen")))
        return;
    ProgramSonu::setBitirici([] {});
    std::vector<double> sureler;
    for (int i = 0; i < 11; ++i) {
        Tkulgiris giris;
        giris.show();
        boya(&giris);
        giris.suiEdit1->setText(QStringLiteral("bench"));
        giris.suiMaskEdit1->setText(QStringLiteral("bench-sifre"));
        QElapsedTimer t;
        double ms = -1;
        giris.setAnaEkranAcici([&] {
            Tanaekranform ana;
            ana.show();
            boya(&ana);
            ms = double(t.nsecsElapsed()) / 1e6;
            ana.hide();
        });
        t.start();
        giris.XiButton1->click();
        if (i > 0 && ms >= 0) // the first is the warm-up
            sureler.push_back(ms);
    }
    ProgramSonu::setBitirici({});
    setProgramKlasoru(QString());
    setVeriKlasoru(QString());
    q.exec(QStringLiteral("delete from kullanicilar where kulad = 'bench'"));
    Olcum o;
    o.ms = sureler;
    yazdir(ctx, QStringLiteral("sign-in to main screen (password check included)"), o);
}

} // namespace

TAVLORA_BENCH("baslangic", benchBaslangic);

#endif
