// Product lines in the order text: the fixed line form, the sum of a text with product and
// free lines, a quantity edited by hand, a hand-typed Tutar, and the type-ahead over products.
#include "siparismetni.h"
#include "siparisurunleri.h"
#include "urunkatalogu.h"
#include "urunozeti.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

using namespace SiparisMetni;

namespace
{
// -1 stands for "no product lines" in the tables.
qint64 yaz(std::optional<Kurus> k)
{
    // Maps an empty optional to -1 and any value to itself, so the tables can hold "no product
    // lines" in a plain qint64 column.
    return k ? *k : -1;
}
// The inverse of yaz: any negative input, not only -1, becomes std::nullopt, so a table value of
// -1 survives the round trip through yaz.
std::optional<Kurus> oku(qint64 k)
{
    return k < 0 ? std::nullopt : std::optional<Kurus>(k);
}
} // namespace

// Each test slot with a matching _data slot runs once per row that the _data slot adds, reading
// the row's columns with QFETCH.
class tst_siparismetni : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tutarMetni_data();
    void tutarMetni();
    void satirBicimi_data();
    void satirBicimi();
    void toplamlar_data();
    void toplamlar();
    void duzeltilenSatirlar();
    void tutarKarari_data();
    void tutarKarari();
    void urunArama_data();
    void urunArama();
    void bugununFiyatlari();
    void urunlereGoreToplam();
};

// Rows for tutarOku: a comma marks kuruş and dots group thousands, so "1.250,50" gives 125050. A
// lone comma digit is tens of kuruş ("12,5" is 1250), and a whole number is lira ("1250" is
// 125000). Surrounding spaces are accepted. Refused inputs are a second dot, three fraction
// digits, a sign, letters, an empty string and an amount too large to accept.
void tst_siparismetni::tutarMetni_data()
{
    QTest::addColumn<QString>("metin");
    QTest::addColumn<qint64>("kurus"); // -1: refused
    QTest::newRow("kuruşlu")      << u"30,00"_s        << qint64(3000);
    QTest::newRow("tek hane")     << u"12,5"_s         << qint64(1250);
    QTest::newRow("tam")          << u"1250"_s         << qint64(125000);
    QTest::newRow("binlik")       << u"1.250,50"_s     << qint64(125050);
    QTest::newRow("milyon")       << u" 1.000.000,01 "_s << qint64(100000001);
    QTest::newRow("nokta kesir")  << u"12.50"_s        << qint64(1250); // as every amount field reads it
    QTest::newRow("iki nokta")    << u"1.25.0"_s       << qint64(-1);
    QTest::newRow("üç hane kesir") << u"1,234"_s       << qint64(-1);
    QTest::newRow("eksi")         << u"-5,00"_s        << qint64(-1);
    QTest::newRow("harf")         << u"on lira"_s      << qint64(-1);
    QTest::newRow("boş")          << u""_s             << qint64(-1);
    QTest::newRow("çok büyük")    << u"99999999999"_s  << qint64(-1);
}

// Every accepted amount must also survive tutarYaz followed by tutarOku and dbMetni followed by
// kurusDb. The fixed checks pin the two forms: tutarYaz groups thousands with dots and always
// writes two kuruş digits (5 is "0,05"), while dbMetni uses a plain dot decimal with no grouping.
void tst_siparismetni::tutarMetni()
{
    QFETCH(QString, metin);
    QFETCH(qint64, kurus);
    QCOMPARE(yaz(tutarOku(metin)), kurus);
    if (kurus >= 0) {
        QCOMPARE(yaz(tutarOku(tutarYaz(kurus))), kurus);
        QCOMPARE(yaz(kurusDb(dbMetni(kurus))), kurus);
    }
    QCOMPARE(tutarYaz(125050), QStringLiteral("1.250,50"));
    QCOMPARE(tutarYaz(5), QStringLiteral("0,05"));
    QCOMPARE(dbMetni(125050), QStringLiteral("1250.50"));
}

// A product line is "adet x name (price) = amount", with the amount equal to adet times price. For
// example, 12 x 125050 = 1500600 is written "15.006,00". Parentheses inside the name stay, and
// runs of spaces in the name shrink to one.
void tst_siparismetni::satirBicimi_data()
{
    QTest::addColumn<int>("adet");
    QTest::addColumn<QString>("urunadi");
    QTest::addColumn<qint64>("fiyat");
    QTest::addColumn<QString>("satir");
    QTest::newRow("iki lahmacun")  << 2  << u"Lahmacun"_s        << qint64(3000)   << u"2 x Lahmacun (30,00) = 60,00"_s;
    QTest::newRow("kuruşlu fiyat") << 3  << u"Çay"_s             << qint64(725)    << u"3 x Çay (7,25) = 21,75"_s;
    QTest::newRow("parantezli ad") << 1  << u"Pizza (Büyük)"_s   << qint64(25000)  << u"1 x Pizza (Büyük) (250,00) = 250,00"_s;
    QTest::newRow("binlik")        << 12 << u"Tepsi Börek"_s     << qint64(125050) << u"12 x Tepsi Börek (1.250,50) = 15.006,00"_s;
    QTest::newRow("boşluklu ad")   << 1  << u"  Adana   Kebap "_s << qint64(32000) << u"1 x Adana Kebap (320,00) = 320,00"_s;
}

// satirOku must read back exactly what satirYaz wrote. The name is compared with its simplified()
// form because the written line already collapsed its spaces, and tutar must equal adet * fiyat.
void tst_siparismetni::satirBicimi()
{
    QFETCH(int, adet);
    QFETCH(QString, urunadi);
    QFETCH(qint64, fiyat);
    QFETCH(QString, satir);
    QCOMPARE(satirYaz(adet, urunadi, fiyat), satir);
    const auto s = satirOku(satir);
    QVERIFY(s);
    QCOMPARE(s->adet, adet);
    QCOMPARE(s->urunadi, urunadi.simplified());
    QCOMPARE(s->fiyat, fiyat);
    QCOMPARE(s->tutar, adet * fiyat);
}

// Rows for toplam. The written amount after "=" is ignored: "3 x Lahmacun (30,00) = 60,00" counts
// 3 x 3000 = 9000. A missing "= amount", a zero quantity, a capital X, missing spaces and CRLF are
// all tolerated. In "Pizza (Büyük) (250,00)" the last parenthesised group is the price. A text
// whose lines are all free text, unpriced products or notes gives -1.
void tst_siparismetni::toplamlar_data()
{
    QTest::addColumn<QString>("metin");
    QTest::addColumn<qint64>("toplam"); // -1: no product lines
    QTest::newRow("tek satır")        << u"2 x Lahmacun (30,00) = 60,00"_s                       << qint64(6000);
    // 2 x 3000 + 1 x 1250 + 3 x 725 = 6000 + 1250 + 2175 = 9425; the note line adds nothing.
    QTest::newRow("üç ürün ve not")   << u"2 x Lahmacun (30,00) = 60,00\nacısız olsun\n1 x Ayran (12,50) = 12,50\n"_s
                                         u"3 x Çay (7,25) = 21,75"_s                             << qint64(9425);
    QTest::newRow("elle arttırılan")  << u"3 x Lahmacun (30,00) = 60,00"_s                       << qint64(9000);
    QTest::newRow("toplamsız satır")  << u"2 x Lahmacun (30,00)"_s                                << qint64(6000);
    QTest::newRow("sıfır adet")       << u"0 x Lahmacun (30,00) = 0,00\n1 x Ayran (12,50) = 12,50"_s << qint64(1250);
    QTest::newRow("büyük X, boşluk")  << u"  2X Lahmacun(30,00)=60,00  "_s                        << qint64(6000);
    QTest::newRow("CRLF")             << u"1 x Ayran (12,50) = 12,50\r\n1 x Ayran (12,50) = 12,50"_s << qint64(2500);
    QTest::newRow("parantezli ad")    << u"1 x Pizza (Büyük) (250,00) = 250,00"_s                << qint64(25000);
    QTest::newRow("yalnız serbest")   << u"2 Adana dürüm\n1 şalgam"_s                             << qint64(-1);
    QTest::newRow("fiyatsız ürün")    << u"2 x Ayran"_s                                           << qint64(-1);
    QTest::newRow("parantezli not")   << u"Not: (zile basmayın) 5,00"_s                           << qint64(-1);
    QTest::newRow("boş")              << u""_s                                                    << qint64(-1);
}

void tst_siparismetni::toplamlar()
{
    QFETCH(QString, metin);
    QFETCH(qint64, toplam);
    QCOMPARE(yaz(SiparisMetni::toplam(metin)), toplam);
}

// satirlariDuzelt rewrites each priced line's amount from adet x price (3 x 30,00 becomes 90,00)
// and appends a missing amount. It turns CRLF into LF and leaves notes and unpriced lines
// untouched, so the corrected text sums to 9000 + 1250 = 10250.
void tst_siparismetni::duzeltilenSatirlar()
{
    const QString metin = QStringLiteral("3 x Lahmacun (30,00) = 60,00\r\nacısız olsun\n1 x Ayran (12,50)\n2 x Ayran");
    QCOMPARE(satirlariDuzelt(metin),
        QStringLiteral("3 x Lahmacun (30,00) = 90,00\nacısız olsun\n1 x Ayran (12,50) = 12,50\n2 x Ayran"));
    QCOMPARE(yaz(SiparisMetni::toplam(satirlariDuzelt(metin))), qint64(10250));

    // satirEkle adds no leading newline to an empty text and does not double a newline that the
    // text already ends with.
    QCOMPARE(satirEkle(QString(), QStringLiteral("a")), QStringLiteral("a"));
    QCOMPARE(satirEkle(QStringLiteral("not"), QStringLiteral("a")), QStringLiteral("not\na"));
    QCOMPARE(satirEkle(QStringLiteral("not\n"), QStringLiteral("a")), QStringLiteral("not\na"));
}

// The columns are the Tutar field now, the product-line total before the edit and the total after
// it, with -1 for none. A Tutar that is empty or equal to the old total follows the new total,
// even to empty. A Tutar that differs from the old total counts as typed by hand and stays. An
// unchanged total leaves the field alone.
void tst_siparismetni::tutarKarari_data()
{
    QTest::addColumn<qint64>("tutar");
    QTest::addColumn<qint64>("eski");
    QTest::addColumn<qint64>("yeni");
    QTest::addColumn<qint64>("sonuc");
    QTest::newRow("boş tutar toplamı alır")      << qint64(-1)   << qint64(-1)   << qint64(6000)  << qint64(6000);
    QTest::newRow("toplama eşit olan izler")     << qint64(6000) << qint64(6000) << qint64(9000)  << qint64(9000);
    QTest::newRow("elle yazılan kalır")          << qint64(5500) << qint64(6000) << qint64(9000)  << qint64(5500);
    QTest::newRow("eski siparişin tutarı kalır") << qint64(12550) << qint64(-1)  << qint64(3000)  << qint64(12550);
    QTest::newRow("satırlar silinince boşalır")  << qint64(6000) << qint64(6000) << qint64(-1)    << qint64(-1);
    QTest::newRow("elle yazılan, satır silinir") << qint64(5500) << qint64(6000) << qint64(-1)    << qint64(5500);
    QTest::newRow("toplam değişmezse dokunmaz")  << qint64(5500) << qint64(6000) << qint64(6000)  << qint64(5500);
    QTest::newRow("not eklemek dokunmaz")        << qint64(-1)   << qint64(-1)   << qint64(-1)    << qint64(-1);
}

void tst_siparismetni::tutarKarari()
{
    QFETCH(qint64, tutar);
    QFETCH(qint64, eski);
    QFETCH(qint64, yeni);
    QFETCH(qint64, sonuc);
    // oku turns each -1 into an empty optional before yeniTutar sees it, and yaz turns an empty
    // result back into -1.
    QCOMPARE(yaz(yeniTutar(oku(tutar), oku(eski), oku(yeni))), sonuc);
}

// Rows for ara. Case folding follows Turkish letters both ways ("İÇLİ", "IZGARA"), and plain ASCII
// finds the accented name ("icli kofte"). Several typed words each match the start of a word in
// order ("ada dur"). For "ka", the code match comes first, then the name that starts with it, then
// the others in catalogue order. Blank input finds nothing.
void tst_siparismetni::urunArama_data()
{
    QTest::addColumn<QString>("yazilan");
    QTest::addColumn<QStringList>("bulunan");
    QTest::newRow("kısa kod önce")       << u"lhm"_s     << QStringList { u"Lahmacun"_s };
    QTest::newRow("ad başı")             << u"LAH"_s     << QStringList { u"Lahmacun"_s };
    QTest::newRow("Türkçe büyük İ")      << u"İÇLİ"_s    << QStringList { u"İçli Köfte"_s };
    QTest::newRow("ASCII klavye")        << u"icli kofte"_s << QStringList { u"İçli Köfte"_s };
    QTest::newRow("ı ile I")             << u"IZGARA"_s  << QStringList { u"Izgara Köfte"_s };
    QTest::newRow("kelime başları")      << u"ada dur"_s << QStringList { u"Adana Dürüm"_s };
    QTest::newRow("kod, ad, kelime, iç") << u"ka"_s      << QStringList { u"Karışık Pizza"_s, u"Kaşarlı Pide"_s, u"Ayran (Kapalı)"_s, u"Su Kabağı Tatlısı"_s };
    QTest::newRow("içinde geçen")        << u"mac"_s     << QStringList { u"Lahmacun"_s };
    QTest::newRow("hiçbiri")             << u"sushi"_s   << QStringList {};
    QTest::newRow("boş")                 << u"  "_s      << QStringList {};
}

// Besides each row's search, a second argument to ara caps the count (two results for "k"). bul
// wants a whole name, matched ignoring case, and returns the catalogue index rather than the id:
// Lahmacun has id 7 but index 6. A short code or a longer text gives -1.
void tst_siparismetni::urunArama()
{
    QFETCH(QString, yazilan);
    QFETCH(QStringList, bulunan);
    UrunKatalogu k;
    // In name order, as yukle() reads them.
    k.setUrunler({
        { 1, QStringLiteral("Adana Dürüm"), QStringLiteral("Dürüm"), 15000, QString() },
        { 2, QStringLiteral("Ayran (Kapalı)"), QStringLiteral("İçecek"), 2000, QStringLiteral("AYR") },
        { 3, QStringLiteral("İçli Köfte"), QStringLiteral("Meze"), 6000, QString() },
        { 4, QStringLiteral("Izgara Köfte"), QStringLiteral("Kebap"), 28000, QStringLiteral("IK") },
        { 5, QStringLiteral("Karışık Pizza"), QStringLiteral("Pizza"), 30000, QStringLiteral("KA") },
        { 6, QStringLiteral("Kaşarlı Pide"), QStringLiteral("Pide"), 17000, QStringLiteral("KP") },
        { 7, QStringLiteral("Lahmacun"), QStringLiteral("Lahmacun"), 3000, QStringLiteral("LHM") },
        { 8, QStringLiteral("Su Kabağı Tatlısı"), QStringLiteral("Tatlı"), 9000, QString() },
    });
    QStringList adlar;
    // ara returns catalogue indexes, which urun() turns back into products.
    for (int i : k.ara(yazilan))
        adlar << k.urun(i).urunadi;
    QCOMPARE(adlar, bulunan);
    QCOMPARE(k.ara(QStringLiteral("k"), 2).size(), 2);
    QCOMPARE(k.bul(QStringLiteral("lahmacun")), 6);
    QCOMPARE(k.bul(QStringLiteral("lhm")), -1);
    QCOMPARE(k.bul(QStringLiteral("Lahmacun Dürüm")), -1);
}

// guncelFiyatlar rewrites each line whose product is in the catalogue with the catalogue's
// spelling and today's price, so LAHMACUN at 40,00 becomes Lahmacun at 45,00 with 3 x 4500 =
// 13500. An unknown product keeps its line and goes to bulunmayanlar. Only real price changes go
// to degisenler. The total is 13500 + 5000 + 15000 = 33500.
void tst_siparismetni::bugununFiyatlari()
{
    UrunKatalogu k;
    k.setUrunler({
        { 1, QStringLiteral("Ayran"), QString(), 2500, QString() },
        { 2, QStringLiteral("Lahmacun"), QString(), 4500, QStringLiteral("LHM") },
    });
    // A repeated order: one price went up, one product is off the menu, the note stays.
    const GuncelMetin g = guncelFiyatlar(QStringLiteral("3 x LAHMACUN (40,00) = 120,00\r\nacısız olsun\n"
                                                        "2 x Ayran (25,00) = 50,00\n1 x Künefe (150,00) = 150,00"),
        k);
    QCOMPARE(g.metin, QStringLiteral("3 x Lahmacun (45,00) = 135,00\nacısız olsun\n2 x Ayran (25,00) = 50,00\n"
                                     "1 x Künefe (150,00) = 150,00"));
    QCOMPARE(g.degisenler, QStringList { QStringLiteral("Lahmacun: 40,00 → 45,00") });
    QCOMPARE(g.bulunmayanlar, QStringList { QStringLiteral("Künefe") });
    QCOMPARE(yaz(SiparisMetni::toplam(g.metin)), qint64(33500));
}

// topla groups product lines across orders by name, ignoring case, and adds each line's own price
// times quantity. Lahmacun is 2 x 4500 + 3 x 4000 = 21000 over 5 pieces, and Ayran is 2500 + 2500
// even where the amount is missing. The expected order runs from the highest ciro down, and the
// expected name is the first text's spelling.
void tst_siparismetni::urunlereGoreToplam()
{
    const QVector<UrunOzeti::Satir> ozet = UrunOzeti::topla({
        QStringLiteral("2 x Lahmacun (45,00) = 90,00\nacısız olsun\n1 x Ayran (25,00) = 25,00"),
        QStringLiteral("3 x LAHMACUN (40,00) = 120,00"), // yesterday's price, another hand
        QStringLiteral("2 Adana dürüm\n1 şalgam"),       // free text: not counted
        QStringLiteral("1 x Künefe (150,00) = 150,00\n1 x Ayran (25,00)"),
    });
    QCOMPARE(ozet.size(), 3);
    const struct {
        const char *ad;
        qint64 adet;
        qint64 ciro;
    } beklenen[] = { { "Lahmacun", 5, 21000 }, { "Künefe", 1, 15000 }, { "Ayran", 2, 5000 } };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(ozet.at(i).urunadi, QString::fromUtf8(beklenen[i].ad));
        QCOMPARE(ozet.at(i).adet, beklenen[i].adet);
        QCOMPARE(ozet.at(i).ciro, beklenen[i].ciro);
    }
    // A text with no product line yields no rows at all.
    QVERIFY(UrunOzeti::topla({ QStringLiteral("acısız olsun") }).isEmpty());
}

QTEST_GUILESS_MAIN(tst_siparismetni)
#include "tst_siparismetni.moc"
