#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

// Text and value forms of the template files: byte decoding (UTF-8, with stray Windows-1254
// bytes of older templates), XML entities, and the number and colour forms of attributes.
namespace Fr3
{

// Pixels per millimetre: geometry is in pixels at 96 dpi.
constexpr double Mm = 96.0 / 25.4;
// The colour value that means "no colour".
constexpr qint64 ColorNone = 536870911;

// Decodes bytes as UTF-8; a byte that does not start a valid UTF-8 sequence is read as
// Windows-1254 instead of failing the whole file.
QString decodeBytes(const QByteArray &bytes);
// Decodes an attribute value or text as written in the file: bytes, then entities.
QString decodeValue(const QByteArray &raw);
// Writes a value for an attribute: UTF-8 with the characters that need it as entities.
QByteArray encodeValue(const QString &value);

// Numbers: "," or "." as the decimal sign, exponent form allowed. ok is false for junk.
double toNumber(const QString &text, double fallback = 0.0, bool *ok = nullptr);
// Shortest text for a coordinate, with the given decimal sign ("302,5", "37,7953").
QString fromNumber(double value, QChar decimalSign = QLatin1Char(','));
bool toBool(const QString &text, bool fallback);

// Colours are integers in blue-green-red byte order; ColorNone (and unknown system colours)
// give an invalid QColor.
QColor toColor(const QString &text, const QColor &fallback = QColor());
QString fromColor(const QColor &color);

} // namespace Fr3
