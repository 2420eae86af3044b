#pragma once

#include <QString>
#include <stdexcept>

// Every failure of data access or the platform is thrown as an AppError carrying the
// server's or the platform's own text. One guard (see guard.h) turns it into the error box.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A statement or connection failed; nativeCode is the server's error number (0 if none).
// The message stays the server's own text; vthata.h turns it into the words the user reads.
class DbError : public AppError
{
public:
    explicit DbError(const QString &message, int nativeCode = 0) : AppError(message), m_code(nativeCode) {}
    int nativeCode() const { return m_code; }

    // The link to a server could not be opened (ServerLink gives up on a server). Such a
    // failure may carry no code at all, or one that otherwise means a link lost mid-statement.
    static DbError connectFailure(const QString &message, int nativeCode)
    {
        DbError e(message, nativeCode);
        e.m_connect = true;
        return e;
    }
    bool isConnectFailure() const { return m_connect; }

private:
    int m_code;
    bool m_connect = false;
};

// A text could not be converted ("'%s' is not a valid date").
class ConvertError : public AppError
{
public:
    using AppError::AppError;
};

// A file could not be read or written ("Cannot open file \"%s\". %s").
class FileError : public AppError
{
public:
    using AppError::AppError;
};
