#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>

// velorin.ini access in the Windows INI form. A missing file, section or key gives the
// caller's default; every write goes to the file at once, changes only its own line and
// never deletes a key. Section and key names are matched without regard to case.
class IniFile
{
public:
    explicit IniFile(const QString &path);

    const QString &path() const { return m_path; }

    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    int readInteger(const QString &section, const QString &key, int def) const;
    bool hasKey(const QString &section, const QString &key) const;

    // Throws FileError when the file cannot be written.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);

    // Owner-only permissions for a file that holds a password; throws FileError when refused.
    static void restrictToOwner(const QString &path);
    static constexpr QFileDevice::Permissions OwnerOnly { QFileDevice::ReadOwner | QFileDevice::WriteOwner };

private:
    QStringList load() const;
    int findKey(const QStringList &lines, const QString &section, const QString &key, int *sectionEnd) const;

    QString m_path;
};
