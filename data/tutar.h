#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Amounts as Turkish people type and read them: "1.250,50" (thousands dot, decimal comma).
//
// Read: "125,50", "1.250", "1.250,50", "1250", "1250.50", " 125 ". A comma is always the decimal
// sign; a dot is a thousands dot when groups of three digits follow it ("1.250", "1.250.000"),
// else the decimal sign ("1250.50"). At most two decimals, at most ten digits before them (the
// columns are DECIMAL(12,2)). Anything else ("1,2,3", "12a", "1.25.0", "1,250.50", "-5") is not
// an amount: it is refused, never guessed at and never left to the server to cut.
namespace Tutar
{
// Digits before the decimal sign that the amount columns hold.
constexpr int TamHane = 10;

// The amount as exact decimal text for the server ("1250.50"); an empty text for an empty or
// blank input; nullopt when the text is not an amount.
std::optional<QString> oku(const QString &text);

// The amount the Turkish way with two decimals ("1.250,50"); empty for null. Takes the server's
// exact decimal text ("1250.5000"), a number, or a text typed by the user (shown as read; as
// typed when it is not an amount).
QString yaz(const QVariant &value);

// The message for a text that is not an amount, naming the field by its label.
QString hata(const QString &etiket, const QString &text);

// The value to store: null for an empty text, the exact decimal text otherwise; throws
// ConvertError with hata() when the text is not an amount.
QVariant deger(const QString &etiket, const QString &text);
} // namespace Tutar
