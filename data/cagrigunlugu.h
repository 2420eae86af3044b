#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class QFile;
class QLockFile;

// The desk's call journal: every ring from the box is written here, and on disk, before the
// database hears of it, so that no call is lost to a database outage or to the program ending.
//
// One file in the desk's folder (veriklasoru()), appended to, one line an entry, UTF-8:
//   Z <tab> key <tab> ring time <tab> line <tab> number    a ring (fsync'd before ekle returns)
//   K <tab> key <tab> cagrilar.id                          that ring is stored as this row
// The key is the ring's own (a UUID), stored with the call in cagrilar.kimlik (unique): storing
// an entry again after a write whose fate was unknown finds the row already there.
//
// One program per journal: the folder is locked while the journal is open. When it is opened,
// stored entries older than a week are dropped (the file is written anew) and a torn last line
// of a program that was killed mid-write is left out.
class CagriGunlugu
{
public:
    struct Kayit {
        QString kimlik;
        QDateTime zaman; // when the ring arrived
        QString hat;
        QString numara;
        int id = 0; // cagrilar.id once stored, 0 while waiting
    };

    // Opens (or creates) the journal in the folder. Throws FileError when another program holds
    // the folder or when the file cannot be written.
    explicit CagriGunlugu(const QString &klasor, const QDateTime &simdi = QDateTime::currentDateTime());
    ~CagriGunlugu();
    CagriGunlugu(const CagriGunlugu &) = delete;
    CagriGunlugu &operator=(const CagriGunlugu &) = delete;

    // Writes a ring and forces it to disk; returns its entry. Throws FileError when it cannot.
    Kayit ekle(const QString &hat, const QString &numara, const QDateTime &zaman);
    // The ring with this key is stored as row id.
    void kaydedildi(const QString &kimlik, int id);

    // Rings not yet stored, oldest first.
    QList<Kayit> bekleyenler() const;
    int bekleyenSayisi() const;
    // Every entry the journal holds, oldest first.
    const QList<Kayit> &kayitlar() const { return m_kayitlar; }
    QString dosya() const { return m_dosya; }

    // Drops stored entries older than a week before simdi (also done when the journal opens).
    void dondur(const QDateTime &simdi);

    // The program's journal, opened at start; none in tests that open their own.
    static CagriGunlugu *program();
    static void setProgram(CagriGunlugu *gunluk);

    static constexpr int SaklamaGunu = 7;

private:
    // Reads the file; false when there is none or its last line is torn.
    bool oku();
    void ekModuAc();
    bool eskileriAt(const QDateTime &simdi);
    void yeniden_yaz();
    void satirYaz(const QByteArray &satir, bool diskeKadar);

    QString m_dosya;
    std::unique_ptr<QLockFile> m_kilit;
    std::unique_ptr<QFile> m_file;
    QList<Kayit> m_kayitlar;
};
