#include "tutar.h"

#include "errors.h"

#include <QRegularExpression>

namespace
{

// Groups the digits of a whole number by three with the thousands dot.
QString binlik(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits.at(i);
    }
    return out;
}

// Whole and decimal digits to the server's text, or nullopt when too large.
std::optional<QString> birlestir(QString whole, QString dec)
{
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.size() > Tutar::TamHane)
        return std::nullopt;
    return whole + QLatin1Char('.') + dec.leftJustified(2, QLatin1Char('0'));
}

} // namespace

std::optional<QString> Tutar::oku(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    // Whole part with thousands dots, then an optional decimal comma.
    static const QRegularExpression turk(QStringLiteral("^([0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]+)(?:,([0-9]{1,2}))?$"));
    // Plain digits with a decimal dot: "1250.50", "240.00".
    static const QRegularExpression nokta(QStringLiteral("^([0-9]+)\\.([0-9]{1,2})$"));
    auto m = nokta.match(t);
    if (m.hasMatch())
        return birlestir(m.captured(1), m.captured(2));
    m = turk.match(t);
    if (m.hasMatch())
        return birlestir(m.captured(1).remove(QLatin1Char('.')), m.captured(2));
    return std::nullopt;
}

QString Tutar::yaz(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    QString s;
    if (value.typeId() == QMetaType::QString) {
        s = value.toString().trimmed();
        if (s.isEmpty())
            return QString();
        // Read as typed first ("1.250" is 1250); then the server's exact text, which may carry
        // more decimals ("12.5000") or a sign.
        static const QRegularExpression sunucu(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
        const auto okunan = oku(s);
        if (okunan)
            s = *okunan;
        else if (!sunucu.match(s).hasMatch())
            return value.toString();
    } else {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        s = QString::number(d, 'f', 2);
    }
    const bool eksi = s.startsWith(QLatin1Char('-'));
    if (eksi)
        s.remove(0, 1);
    const int dot = int(s.indexOf(QLatin1Char('.')));
    QString whole = dot < 0 ? s : s.left(dot);
    QString dec = dot < 0 ? QString() : s.mid(dot + 1);
    // Two decimals; further ones only when they are not zeros.
    while (dec.size() > 2 && dec.endsWith(QLatin1Char('0')))
        dec.chop(1);
    dec = dec.leftJustified(2, QLatin1Char('0'));
    return (eksi ? QStringLiteral("-") : QString()) + binlik(whole) + QLatin1Char(',') + dec;
}

QString Tutar::hata(const QString &etiket, const QString &text)
{
    return QStringLiteral("%1 alanındaki \"%2\" bir tutar değil. Tutarı 1.250,50 biçiminde yazın.")
        .arg(etiket, text.trimmed());
}

QVariant Tutar::deger(const QString &etiket, const QString &text)
{
    const auto okunan = oku(text);
    if (!okunan)
        throw ConvertError(hata(etiket, text));
    if (okunan->isEmpty())
        return QVariant();
    return *okunan;
}
