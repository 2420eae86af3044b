// The order sheet's product field: one keystroke of type-ahead over 2,000 active products, the
// matches looked up (Turkish folding, names and short codes) and listed; and reading the
// products when an order starts.
#include "bench.h"

#ifdef HAVE_TAVLORA_SCREENS

#include "errors.h"
#include "migrations.h"
#include "urunsecici.h"

#include <algorithm>
#include <ctime>

#include <QLineEdit>
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>

namespace
{

double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

void seedProducts(QSqlDatabase db, int n)
{
    Migrations::upgrade(db);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("delete from urunler")))
        throw DbError(q.lastError().text());
    // Names like a large menu's: dish, variant and size, with Turkish letters in most.
    if (!q.exec(QStringLiteral(
            "insert into urunler (urunadi, kategori, fiyat, kisakod, aktif) select "
            "concat(elt(1+seq%20,'Lahmacun','Kıymalı Pide','Kaşarlı Pide','Adana Kebap','Urfa Kebap','İskender',"
            "'Tavuk Şiş','Izgara Köfte','Karışık Pizza','Sucuklu Pizza','Mercimek Çorbası','Çoban Salata','Ayran',"
            "'Şalgam','Künefe','Sütlaç','Baklava','Döner Dürüm','Çiğ Köfte','Gözleme'),' ',"
            "elt(1+(seq div 20)%10,'Acılı','Acısız','Bol Soğanlı','Peynirli','Yoğurtlu','Özel','Ev Usulü','Fırın',"
            "'Közlenmiş','Günün'),' ',elt(1+(seq div 200)%5,'Küçük','Orta','Büyük','Aile Boyu','Porsiyon'),' ',seq),"
            "elt(1+seq%8,'Pide','Kebap','Pizza','Çorba','Salata','İçecek','Tatlı','Dürüm'),"
            "10 + (seq%400) + 0.50, if(seq%3=0, concat('K',seq), null), 1 from seq_1_to_{N}")
                    .replace(QStringLiteral("{N}"), QString::number(n))))
        throw DbError(q.lastError().text());
}

void benchUrun(BenchContext &ctx)
{
    const int n = 2000;
    seedProducts(ctx.db(), n);
    QWidget pencere;
    UrunSecici secici(&pencere);
    pencere.resize(600, 400);
    pencere.show();
    ctx.measure(QStringLiteral("products: read 2,000 active products at order start"), 50,
        [&] { secici.yenile(ctx.dm().connection()); });
    if (secici.katalog().count() != n)
        throw AppError(QStringLiteral("product catalogue holds %1 of %2").arg(secici.katalog().count()).arg(n));

    // What operators type: a name from its start, a word inside a name, a short code, a
    // quantity in front; every prefix is one keystroke.
    const QStringList yazilanlar = { QStringLiteral("karışık pizza büyük"), QStringLiteral("acısız"),
        QStringLiteral("k12"), QStringLiteral("3 iskender"), QStringLiteral("cig kofte aile"), QStringLiteral("xyz") };
    QStringList tuslar;
    for (const QString &y : yazilanlar) {
        for (int i = 1; i <= y.size(); ++i)
            tuslar << y.left(i);
    }
    int t = 0;
    ctx.measure(QStringLiteral("products: type-ahead over 2,000, one keystroke (matches listed)"), 2000, [&] {
        const QString &s = tuslar.at(t++ % tuslar.size());
        secici.urunara->setText(s);
        secici.aramaDegisti(s);
    });
    // The same keystrokes in this thread's CPU time: on a shared, loaded machine the wall-clock
    // 99th percentile is mostly time the thread waited for a core.
    QVector<double> cpu;
    for (int i = 0; i < 2000; ++i) {
        const QString &s = tuslar.at(i % tuslar.size());
        const double bas = threadCpuMs();
        secici.urunara->setText(s);
        secici.aramaDegisti(s);
        cpu << threadCpuMs() - bas;
    }
    std::sort(cpu.begin(), cpu.end());
    ctx.report(QStringLiteral("products: type-ahead over 2,000, one keystroke, thread CPU time"),
        QStringLiteral("median %1 ms, p99 %2 ms (n=%3)")
            .arg(cpu.at(cpu.size() / 2), 0, 'f', 2)
            .arg(cpu.at(cpu.size() * 99 / 100), 0, 'f', 2)
            .arg(cpu.size()));
    int u = 0;
    ctx.measure(QStringLiteral("products: type-ahead over 2,000, one keystroke (lookup alone)"), 2000, [&] {
        const QVector<int> r = secici.katalog().ara(tuslar.at(u++ % tuslar.size()), 12);
        if (r.size() > 12)
            throw AppError(QStringLiteral("too many matches"));
    });
    QSqlQuery q(ctx.db());
    q.exec(QStringLiteral("delete from urunler"));
}

} // namespace

TAVLORA_BENCH("urun", benchUrun);

#endif
