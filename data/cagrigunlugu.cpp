/*
 * Keeps the call journal as an in-memory list mirrored by an append-only file, locked to one
 * program per folder. The constructor takes the lock, reads the file, and either rewrites it or
 * opens it for appending. Rings are written and forced to disk before they join the list, and
 * store notes follow unforced. Rewriting goes through a save file and a folder sync, and then
 * reopens the file for appending so later writes have a handle.
 */
#include "cagrigunlugu.h"

#include "errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace
{

// Process-wide journal set by setProgram; the destructor clears it when it points at the journal
// being destroyed.
CagriGunlugu *g_program = nullptr;

// The same format is used for writing and reading; a time that does not parse makes its entry be
// dropped on reading.
const QString ZamanBicimi = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// A field never holds the journal's separators.
QByteArray alan(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return t.toUtf8();
}

// Five fields, the count oku requires of a Z line.
QByteArray zilSatiri(const CagriGunlugu::Kayit &k)
{
    return "Z\t" + alan(k.kimlik) + '\t' + alan(k.zaman.toString(ZamanBicimi)) + '\t' + alan(k.hat) + '\t'
        + alan(k.numara) + '\n';
}

QByteArray kayitSatiri(const QString &kimlik, int id)
{
    return "K\t" + alan(kimlik) + '\t' + QByteArray::number(id) + '\n';
}

// The folder's entry of a file just renamed into it reaches the disk too.
void klasoruDiskeYaz(const QString &klasor)
{
    // A folder that cannot be opened is left unsynced without an error.
    const int fd = ::open(QFile::encodeName(klasor).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

CagriGunlugu::CagriGunlugu(const QString &klasor, const QDateTime &simdi)
{
    // The folder must exist first: the lock file lives in it.
    QDir().mkpath(klasor);
    m_dosya = QDir(klasor).filePath(QStringLiteral("cagrilar.gunluk"));
    m_kilit = std::make_unique<QLockFile>(QDir(klasor).filePath(QStringLiteral("cagrilar.kilit")));
    m_kilit->setStaleLockTime(0); // only a dead program's lock is taken over
    if (!m_kilit->tryLock(0)) {
        qint64 pid = 0;
        QString makine, program;
        m_kilit->getLockInfo(&pid, &makine, &program);
        throw FileError(QStringLiteral("Bu klasörü başka bir Tavlora kullanıyor (işlem %1, %2): %3\n"
                                       "Aynı klasörle ikinci bir program başlatılamaz; açık olan programı kullanın.")
                            .arg(pid)
                            .arg(makine, QDir::toNativeSeparators(klasor)));
    }
    // Written anew only when there is something to leave out (old entries, a torn line) or no
    // file yet; otherwise the start appends to the file as it is.
    const bool temiz = oku();
    // eskileriAt stands on the left so it always runs, even when the file is torn or missing.
    if (eskileriAt(simdi) || !temiz)
        yeniden_yaz();
    else
        ekModuAc();
}

CagriGunlugu::~CagriGunlugu()
{
    if (g_program == this)
        g_program = nullptr;
    // The append handle is closed before the lock is released.
    m_file.reset();
    m_kilit.reset();
}

bool CagriGunlugu::oku()
{
    QFile f(m_dosya);
    // No file yet: false, so the constructor writes a new one.
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Çağrı günlüğü okunamadı: %1\n%2")
                            .arg(QDir::toNativeSeparators(m_dosya), f.errorString()));
    const QByteArray all = f.readAll();
    // A file ending in a newline splits into lines plus one empty last piece; an empty file gives
    // a single empty piece.
    const QList<QByteArray> lines = all.split('\n');
    // The last piece has no newline: a line torn by a kill mid-write, or nothing.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> p = lines.at(i).split('\t');
        // A line with an unknown tag or the wrong field count is skipped.
        if (p.value(0) == "Z" && p.size() == 5) {
            Kayit k;
            k.kimlik = QString::fromUtf8(p.at(1));
            k.zaman = QDateTime::fromString(QString::fromUtf8(p.at(2)), ZamanBicimi);
            k.hat = QString::fromUtf8(p.at(3));
            k.numara = QString::fromUtf8(p.at(4));
            if (!k.kimlik.isEmpty() && k.zaman.isValid())
                m_kayitlar << k;
        } else if (p.value(0) == "K" && p.size() == 3) {
            const QString kimlik = QString::fromUtf8(p.at(1));
            // An unparsable id gives 0, which leaves the entry waiting. A K line before its Z line
            // finds nothing to mark.
            const int id = p.at(2).toInt();
            for (Kayit &k : m_kayitlar) {
                if (k.kimlik == kimlik)
                    k.id = id;
            }
        }
    }
    return lines.last().isEmpty();
}

void CagriGunlugu::yeniden_yaz()
{
    // The append handle is closed before the file is replaced.
    m_file.reset();
    QSaveFile yeni(m_dosya);
    if (!yeni.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Çağrı günlüğü yazılamadı: %1\n%2")
                            .arg(QDir::toNativeSeparators(m_dosya), yeni.errorString()));
    // Each entry is written as its Z line followed by its K line when stored, so reading it back
    // gives the same list.
    for (const Kayit &k : std::as_const(m_kayitlar)) {
        yeni.write(zilSatiri(k));
        if (k.id != 0)
            yeni.write(kayitSatiri(k.kimlik, k.id));
    }
    yeni.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // QSaveFile flushes and syncs the new file before it takes the old one's name.
    if (!yeni.commit())
        throw FileError(QStringLiteral("Çağrı günlüğü yazılamadı: %1\n%2")
                            .arg(QDir::toNativeSeparators(m_dosya), yeni.errorString()));
    klasoruDiskeYaz(QFileInfo(m_dosya).absolutePath());
    ekModuAc();
}

void CagriGunlugu::ekModuAc()
{
    m_file = std::make_unique<QFile>(m_dosya);
    // Unbuffered sends each write straight to the descriptor, so the fdatasync in satirYaz covers
    // it.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw FileError(QStringLiteral("Çağrı günlüğü açılamadı: %1\n%2")
                            .arg(QDir::toNativeSeparators(m_dosya), m_file->errorString()));
}

void CagriGunlugu::satirYaz(const QByteArray &satir, bool diskeKadar)
{
    if (m_file->write(satir) != satir.size())
        throw FileError(QStringLiteral("Çağrı günlüğüne yazılamadı: %1\n%2")
                            .arg(QDir::toNativeSeparators(m_dosya), m_file->errorString()));
    // Only rings ask for the sync; store notes only reach the file.
    if (diskeKadar && ::fdatasync(m_file->handle()) != 0)
        throw FileError(QStringLiteral("Çağrı günlüğü diske yazılamadı: %1")
                            .arg(QDir::toNativeSeparators(m_dosya)));
}

CagriGunlugu::Kayit CagriGunlugu::ekle(const QString &hat, const QString &numara, const QDateTime &zaman)
{
    Kayit k;
    k.kimlik = QUuid::createUuid().toString(QUuid::WithoutBraces);
    k.zaman = zaman.isValid() ? zaman : QDateTime::currentDateTime();
    k.hat = hat;
    k.numara = numara;
    // Written before joining the list: when the write throws, the list does not hold the ring.
    satirYaz(zilSatiri(k), true);
    m_kayitlar << k;
    return k;
}

void CagriGunlugu::kaydedildi(const QString &kimlik, int id)
{
    for (Kayit &k : m_kayitlar) {
        // An entry already holding this id is skipped, so a repeated call writes no second line.
        if (k.kimlik != kimlik || k.id == id)
            continue;
        k.id = id;
        // Not forced to disk: when this line is lost, storing the ring again finds its row.
        satirYaz(kayitSatiri(kimlik, id), false);
    }
}

QList<CagriGunlugu::Kayit> CagriGunlugu::bekleyenler() const
{
    QList<Kayit> list;
    for (const Kayit &k : m_kayitlar) {
        if (k.id == 0)
            list << k;
    }
    return list;
}

int CagriGunlugu::bekleyenSayisi() const
{
    int n = 0;
    for (const Kayit &k : m_kayitlar)
        n += k.id == 0 ? 1 : 0;
    return n;
}

bool CagriGunlugu::eskileriAt(const QDateTime &simdi)
{
    const qsizetype once = m_kayitlar.size();
    // Only stored entries are dropped; waiting ones stay whatever their age. daysTo counts
    // calendar days: a ring on day 1 is dropped at day 9 (8 > 7), not at day 8.
    m_kayitlar.erase(std::remove_if(m_kayitlar.begin(), m_kayitlar.end(),
                         [&](const Kayit &k) { return k.id != 0 && k.zaman.daysTo(simdi) > SaklamaGunu; }),
        m_kayitlar.end());
    return m_kayitlar.size() != once;
}

void CagriGunlugu::dondur(const QDateTime &simdi)
{
    // The file is rewritten only when something was dropped.
    if (eskileriAt(simdi))
        yeniden_yaz();
}

CagriGunlugu *CagriGunlugu::program()
{
    return g_program;
}

void CagriGunlugu::setProgram(CagriGunlugu *gunluk)
{
    g_program = gunluk;
}
