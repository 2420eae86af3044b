#include "siparismetni.h"
#include "tutar.h"

#include <QRegularExpression>
#include <QStringList>

namespace SiparisMetni
{
namespace
{
// Whole part with or without thousands dots, then up to two decimals after a comma. Ten whole
// digits at most: the largest DECIMAL(12,2).
const QString tutarDeseni = QStringLiteral(R"((?:\d{1,3}(?:\.\d{3}){1,3}|\d{1,10})(?:,\d{1,2})?)");

// "2 x Lahmacun (30,00) = 60,00". The name may hold brackets of its own ("Pizza (Büyük)"): the
// price is the last bracket of the line. The "= total" part may be missing or stale after a
// hand edit; it is derived, so the line still counts.
const QRegularExpression &satirRe()
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,4})\\s*[xX×*]\\s*(\\S.*?)\\s*\\(\\s*(")
        + tutarDeseni + QStringLiteral(")\\s*\\)\\s*(?:=\\s*(?:") + tutarDeseni + QStringLiteral(")?\\s*)?$"));
    return re;
}

QStringList satirBol(const QString &metin)
{
    QString m = metin;
    m.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return m.split(QLatin1Char('\n'));
}
} // namespace

QString tutarYaz(Kurus kurus)
{
    const bool eksi = kurus < 0;
    const Kurus k = eksi ? -kurus : kurus;
    QString tam = QString::number(k / 100);
    for (int i = tam.size() - 3; i > 0; i -= 3)
        tam.insert(i, QLatin1Char('.'));
    return (eksi ? QStringLiteral("-") : QString()) + tam + QLatin1Char(',')
        + QStringLiteral("%1").arg(k % 100, 2, 10, QLatin1Char('0'));
}

std::optional<Kurus> tutarOku(const QString &text)
{
    // The program's one reading of an amount, in kuruş.
    const std::optional<QString> ondalik = Tutar::oku(text);
    if (!ondalik || ondalik->isEmpty())
        return std::nullopt;
    return kurusDb(*ondalik);
}

std::optional<Kurus> kurusDb(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    QString s = value.toString().trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // An amount typed the Turkish way into a bound field.
    if (s.contains(QLatin1Char(',')))
        return tutarOku(s);
    const bool eksi = s.startsWith(QLatin1Char('-'));
    if (eksi)
        s.remove(0, 1);
    const int nokta = s.indexOf(QLatin1Char('.'));
    const QString tam = nokta < 0 ? s : s.left(nokta);
    QString kesir = nokta < 0 ? QString() : s.mid(nokta + 1);
    // A double from a driver without high precision: round to the kuruş.
    if (kesir.size() > 2)
        return eksi ? -qRound64(value.toDouble() * -100.0) : qRound64(value.toDouble() * 100.0);
    while (kesir.size() < 2)
        kesir += QLatin1Char('0');
    bool ok1 = false, ok2 = false;
    const Kurus k = tam.toLongLong(&ok1) * 100 + kesir.toLongLong(&ok2);
    if (!ok1 || !ok2)
        return std::nullopt;
    return eksi ? -k : k;
}

QString dbMetni(Kurus kurus)
{
    const Kurus k = kurus < 0 ? -kurus : kurus;
    return (kurus < 0 ? QStringLiteral("-") : QString()) + QString::number(k / 100) + QLatin1Char('.')
        + QStringLiteral("%1").arg(k % 100, 2, 10, QLatin1Char('0'));
}

QString satirYaz(int adet, const QString &urunadi, Kurus fiyat)
{
    return QStringLiteral("%1 x %2 (%3) = %4")
        .arg(QString::number(adet), urunadi.simplified(), tutarYaz(fiyat), tutarYaz(adet * fiyat));
}

std::optional<Satir> satirOku(const QString &line)
{
    const QRegularExpressionMatch m = satirRe().match(line);
    if (!m.hasMatch())
        return std::nullopt;
    Satir s;
    s.adet = m.captured(1).toInt();
    s.urunadi = m.captured(2);
    s.fiyat = *tutarOku(m.captured(3));
    s.tutar = s.adet * s.fiyat;
    return s;
}

QList<Satir> satirlar(const QString &metin)
{
    QList<Satir> sonuc;
    for (const QString &line : satirBol(metin)) {
        if (const auto s = satirOku(line))
            sonuc << *s;
    }
    return sonuc;
}

std::optional<Kurus> toplam(const QString &metin)
{
    std::optional<Kurus> t;
    for (const Satir &s : satirlar(metin))
        t = t.value_or(0) + s.tutar;
    return t;
}

QString satirEkle(const QString &metin, const QString &satir)
{
    if (metin.isEmpty())
        return satir;
    return metin.endsWith(QLatin1Char('\n')) ? metin + satir : metin + QLatin1Char('\n') + satir;
}

QString satirlariDuzelt(const QString &metin)
{
    if (metin.isEmpty())
        return metin;
    QStringList lines = satirBol(metin);
    for (QString &line : lines) {
        if (const auto s = satirOku(line))
            line = satirYaz(s->adet, s->urunadi, s->fiyat);
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<Kurus> yeniTutar(
    std::optional<Kurus> tutar, std::optional<Kurus> eskiToplam, std::optional<Kurus> yeniToplam)
{
    if (eskiToplam == yeniToplam)
        return tutar;
    // Empty, or still the sum the sheet wrote: it follows the sum. Anything else was typed.
    if (!tutar || tutar == eskiToplam)
        return yeniToplam;
    return tutar;
}
} // namespace SiparisMetni
