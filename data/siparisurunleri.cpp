/*
 * Keeps an order dataset's amount on the sum of the product lines in its text. The constructor
 * ties the dataset's dataChanged and reset signals to onDataChanged. That handler recomputes the
 * sum with SiparisMetni::toplam and, when the text field changed, passes the stored amount, the
 * old sum and the new sum to yeniTutar. urunEkle and satirlariDuzelt write only the text; the
 * amount follows through the same signal. m_toplam holds the sum last seen, and m_yaziyor marks
 * the handler's own write of the amount.
 */
#include "siparisurunleri.h"

#include "dataset.h"

namespace
{
const QString Aciklama = QStringLiteral("aciklama");
const QString Tutar = QStringLiteral("tutar");

// Starts an edit when the dataset is browsing, as typing into a bound control does.
void duzenle(Dataset &d)
{
    // An empty dataset has no row to edit, so a row is appended instead.
    if (!d.isEditing())
        d.isEmpty() ? d.append() : d.edit();
}
} // namespace

SiparisUrunleri::SiparisUrunleri(Dataset *siparis, QObject *parent)
    : QObject(parent), m_siparis(siparis)
{
    connect(siparis, &Dataset::dataChanged, this, &SiparisUrunleri::onDataChanged);
    connect(siparis, &Dataset::reset, this, [this] { onDataChanged(QString()); });
    // Sets m_toplam for the row already shown, so the first edit of its text is compared against
    // its real sum.
    onDataChanged(QString());
}

QString SiparisUrunleri::metin() const
{
    return m_siparis && m_siparis->isOpen() ? m_siparis->asString(Aciklama) : QString();
}

void SiparisUrunleri::onDataChanged(const QString &field)
{
    // While m_yaziyor is set, the handler's own write of tutar comes back through dataChanged and
    // is ignored here.
    if (m_yaziyor || !m_siparis)
        return;
    const auto yeni = SiparisMetni::toplam(metin());
    if (field.isEmpty()) {
        // Another row or a new one: its amount stays as stored; the sum is only shown.
        m_toplam = yeni;
        Q_EMIT degisti();
        return;
    }
    // Example: the sum goes from 60,00 to 90,00 while tutar holds 60.00, so yeniTutar gives 9000,
    // written as "90.00"; a tutar of 75.00 stays as typed.
    if (field.compare(Aciklama, Qt::CaseInsensitive) == 0 && yeni != m_toplam) {
        const auto tutar = SiparisMetni::kurusDb(m_siparis->value(Tutar));
        const auto sonuc = SiparisMetni::yeniTutar(tutar, m_toplam, yeni);
        m_toplam = yeni;
        // Only an edited row is written; a browsing row keeps its amount and only the sheet is
        // told.
        if (sonuc != tutar && m_siparis->isEditing()) {
            m_yaziyor = true;
            // Geri clears m_yaziyor when the block is left, also when setValue throws.
            struct Geri {
                bool &b;
                ~Geri() { b = false; }
            } geri { m_yaziyor };
            m_siparis->setValue(Tutar, sonuc ? QVariant(SiparisMetni::dbMetni(*sonuc)) : QVariant());
        }
        Q_EMIT degisti();
        return;
    }
    if (field.compare(Tutar, Qt::CaseInsensitive) == 0)
        Q_EMIT degisti();
}

void SiparisUrunleri::urunEkle(const UrunKatalogu::Urun &urun, int adet)
{
    if (!m_siparis || !m_siparis->isOpen() || adet <= 0)
        return;
    duzenle(*m_siparis);
    m_siparis->setValue(Aciklama,
        SiparisMetni::satirEkle(metin(), SiparisMetni::satirYaz(adet, urun.urunadi, urun.fiyat)));
}

void SiparisUrunleri::satirlariDuzelt()
{
    if (!m_siparis || !m_siparis->isEditing())
        return;
    const QString eski = metin();
    const QString yeni = SiparisMetni::satirlariDuzelt(eski);
    if (yeni != eski)
        m_siparis->setValue(Aciklama, yeni);
}

bool SiparisUrunleri::elleYazildi() const
{
    if (!m_siparis || !m_siparis->isOpen() || !m_toplam)
        return false;
    return SiparisMetni::kurusDb(m_siparis->value(Tutar)) != m_toplam;
}

namespace SiparisMetni
{
GuncelMetin guncelFiyatlar(const QString &metin, const UrunKatalogu &katalog)
{
    GuncelMetin g;
    QString m = metin;
    m.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = m.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        const auto s = satirOku(line);
        if (!s)
            continue;
        const int i = katalog.bul(s->urunadi);
        if (i < 0) {
            g.bulunmayanlar << s->urunadi;
            continue;
        }
        const UrunKatalogu::Urun &u = katalog.urun(i);
        if (u.fiyat != s->fiyat)
            g.degisenler << QStringLiteral("%1: %2 → %3").arg(u.urunadi, tutarYaz(s->fiyat), tutarYaz(u.fiyat));
        // Each matched line is rewritten, so it takes the catalogue's spelling of the name and a
        // recomputed line total.
        line = satirYaz(s->adet, u.urunadi, u.fiyat);
    }
    g.metin = lines.join(QLatin1Char('\n'));
    return g;
}
} // namespace SiparisMetni
