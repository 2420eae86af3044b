#pragma once

#include <QByteArray>
#include <QString>

// The character sets a restore meets in scripts ("SET NAMES latin5"), and the decoding of a
// statement's bytes from the one in force. The connection itself always speaks utf8mb4.
class DumpCharset
{
public:
    // utf8mb4 (also utf8, utf8mb3), latin1 (the server's cp1252), latin5 (ISO 8859-9), ascii.
    // Throws AppError for any other name.
    static DumpCharset byName(const QString &name);
    static DumpCharset utf8mb4() { return DumpCharset(Kind::Utf8, QStringLiteral("utf8mb4")); }

    const QString &name() const { return m_name; }
    bool isUtf8() const { return m_kind == Kind::Utf8; }
    // Throws ConvertError when the bytes are not text in this character set.
    QString decode(const QByteArray &bytes) const;

private:
    enum class Kind { Utf8, Latin1, Latin5, Ascii };
    DumpCharset(Kind kind, const QString &name)
        : m_kind(kind)
        , m_name(name)
    {
    }

    Kind m_kind;
    QString m_name;
};
