/*
 * Builds the end-of-day report's rows in memory, for one of five kinds chosen at construction. The
 * constructor fixes the column names for that kind. prepare queries the day's summaries again and
 * fills rows whose cell order matches those names, and value reads the rows back.
 * registerGunSonuDatasets puts one source of each kind on a report under its frx name.
 */
#include "gunsonukaynagi.h"

#include "clock.h"
#include "datamodule.h"
#include "gunozeti.h"
#include "ozetsorgu.h"
#include "report.h"
#include "textutil.h"
#include "urunozeti.h"

GunSonuKaynagi::GunSonuKaynagi(Tdm &dm, Tur tur, std::function<QDate()> gun)
    : m_dm(dm)
    , m_tur(tur)
    , m_gun(std::move(gun))
{
    // The column order set here must match the cell order that prepare appends for the same kind;
    // otherwise values land under the wrong name.
    switch (m_tur) {
    case Tur::Toplam:
        m_sutunlar = { QStringLiteral("tarih"), QStringLiteral("cagri"), QStringLiteral("cevaplanan"),
            QStringLiteral("cevapsiz"), QStringLiteral("siparis"), QStringLiteral("ciro"), QStringLiteral("iptal"),
            QStringLiteral("iptaltutari") };
        break;
    case Tur::Sube:
        m_sutunlar = { QStringLiteral("subeadi"), QStringLiteral("siparis"), QStringLiteral("ciro") };
        break;
    case Tur::Odeme:
        m_sutunlar = { QStringLiteral("odemeturu"), QStringLiteral("siparis"), QStringLiteral("ciro") };
        break;
    case Tur::Iptal:
        m_sutunlar = { QStringLiteral("id"), QStringLiteral("saat"), QStringLiteral("adisoyadi"),
            QStringLiteral("subeadi"), QStringLiteral("tutar"), QStringLiteral("aciklama") };
        break;
    case Tur::Urun:
        m_sutunlar = { QStringLiteral("urunadi"), QStringLiteral("adet"), QStringLiteral("ciro") };
        break;
    }
}

void GunSonuKaynagi::prepare()
{
    // Cleared first so that a second prepare, perhaps for another day, replaces the rows instead
    // of adding to them.
    m_satirlar.clear();
    const QDate gun = m_gun ? m_gun() : Clock::today();
    QSqlDatabase db = m_dm.connection();
    switch (m_tur) {
    case Tur::Toplam: {
        const GunOzeti::Toplamlar t = GunOzeti::toplamlar(db, gun);
        m_satirlar.append({ kisaTarih(gun), t.cagri, t.cevaplanan, t.cevapsiz, t.siparis, turkceTutar(t.ciro),
            t.iptal, turkceTutar(t.iptalTutari) });
        break;
    }
    case Tur::Sube:
    case Tur::Odeme:
        // Branch and payment breakdowns share one row shape (name, order count, turnover), so one
        // loop serves both and only the query differs.
        for (const GunOzeti::Kirilim &k : m_tur == Tur::Sube ? GunOzeti::subeyeGore(db, gun) : GunOzeti::odemeyeGore(db, gun))
            m_satirlar.append({ k.ad, k.siparis, turkceTutar(k.ciro) });
        break;
    case Tur::Iptal:
        for (const GunOzeti::IptalSiparis &i : GunOzeti::iptaller(db, gun))
            m_satirlar.append({ i.id, i.saat, i.adisoyadi, i.subeadi,
                i.tutar.isEmpty() ? QString() : turkceTutar(i.tutar), i.aciklama });
        break;
    case Tur::Urun:
        // No rows (and so no heading) when no order of the day has product lines.
        for (const UrunOzeti::Satir &u : UrunOzeti::gun(db, gun))
            m_satirlar.append({ u.urunadi, u.adet, SiparisMetni::tutarYaz(u.ciro) });
        break;
    }
}

QVariant GunSonuKaynagi::value(int row, int column) const
{
    // QVector::value gives a default QVariant for an out-of-range row or column, so a bad index
    // yields an empty cell.
    return m_satirlar.value(row).value(column);
}

void registerGunSonuDatasets(Report &report, Tdm &dm)
{
    // All sources share this lambda, and each calls it at its own prepare, so the day is read when
    // the report is prepared.
    const auto bugun = [] { return Clock::today(); };
    report.setDataset(QStringLiteral("frxgunsonu"),
        std::make_shared<GunSonuKaynagi>(dm, GunSonuKaynagi::Tur::Toplam, bugun));
    report.setDataset(QStringLiteral("frxgunsonusube"),
        std::make_shared<GunSonuKaynagi>(dm, GunSonuKaynagi::Tur::Sube, bugun));
    report.setDataset(QStringLiteral("frxgunsonuodeme"),
        std::make_shared<GunSonuKaynagi>(dm, GunSonuKaynagi::Tur::Odeme, bugun));
    report.setDataset(QStringLiteral("frxgunsonuiptal"),
        std::make_shared<GunSonuKaynagi>(dm, GunSonuKaynagi::Tur::Iptal, bugun));
    report.setDataset(QStringLiteral("frxgunsonuurun"),
        std::make_shared<GunSonuKaynagi>(dm, GunSonuKaynagi::Tur::Urun, bugun));
}
