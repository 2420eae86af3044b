// The desk beyond the sheet: the four lines at a glance, the caller's story beside the order,
// the repeat of an earlier order, and the day in charts on the information page.
#include "anaekran.h"
#include "clock.h"
#include "datamodule.h"
#include "dbmemo.h"
#include "errors.h"
#include "gecmispaneli.h"
#include "groupbox.h"
#include "guard.h"
#include "gungrafikleri.h"
#include "hatpanosu.h"
#include "hatpanosuwidget.h"
#include "musterigecmisi.h"
#include "siparisurunleri.h"
#include "uiservices.h"
#include "urunkatalogu.h"

#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

void Tanaekranform::masaBagla()
{
    hatPanosu->setKaynak([this] {
        // With the server away the board keeps what it showed: no read that would wait for it
        // every second (the desk tries the server itself and shows the banner).
        if (m_desk->kesik() || !dm().isConnected())
            throw AppError(QString());
        return HatPanosu::oku(
            dm().connection(), Clock::now(), m_desk->islemde() ? m_desk->aktifcagri() : 0, m_desk->masa());
    });
    connect(hatPanosu, &HatPanosuWidget::cevapsizTiklandi, this,
        [this](int cagri) { guarded([this, cagri] { cagriyiAc(cagri); }); });
    connect(m_desk, &CallDesk::bekleyenlerYenilendi, hatPanosu, &HatPanosuWidget::yenileSonra);
    connect(m_desk, &CallDesk::fazDegisti, hatPanosu, &HatPanosuWidget::yenileSonra);
    connect(m_desk, &CallDesk::fazDegisti, this, &Tanaekranform::gecmisGoster);
    // Other desks' work while this one is busy: the counters follow at once (the pending list
    // waits until this desk is idle, so nothing moves under the operator's hands).
    connect(m_desk, &CallDesk::veriDegisti, this, [this] {
        try {
            sayaclariGuncelle();
        } catch (const AppError &) {
        }
    });

    connect(gecmisPaneli, &GecmisPaneli::tekrarIstendi, this,
        [this] { guarded([this] { siparisiTekrarEt(gecmisPaneli->sonSiparisId()); }); });
    connect(gecmisPaneli, &GecmisPaneli::siparisSecildi, this,
        [this](int siparis) { guarded([this, siparis] { siparisiTekrarEt(siparis); }); });
    connect(bilgiSekmeleri, &QTabWidget::currentChanged, this, [this] { guarded([this] { grafikleriYenile(); }); });

    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this,
        [this] { guarded([this] { siparisiTekrarEt(gecmisPaneli->sonSiparisId()); }); });
}

void Tanaekranform::gecmisGoster(CallDesk::Faz faz)
{
    gecmisPaneli->temizle();
    gecmisPaneli->setVisible(faz != CallDesk::Faz::Bos);
    if (faz == CallDesk::Faz::Bos)
        return;
    // Read by index, within the ring's time; a failure leaves the panel empty, never the call.
    try {
        if (faz == CallDesk::Faz::Siparis) {
            const int musteri = dm().musteriquery.value(QStringLiteral("id")).toInt();
            gecmisPaneli->gosterMusteri(musteriGecmisi(dm().connection(), musteri, Clock::today()));
        } else {
            gecmisPaneli->gosterNumara(numaraGecmisi(dm().connection(), m_desk->aktifNumara(), m_desk->aktifcagri()));
        }
    } catch (const AppError &) {
    }
}

void Tanaekranform::siparisiTekrarEt(int siparisId)
{
    Dataset &yeni = dm().siparislerquery;
    if (siparisId <= 0 || !RzGroupBox3->isVisible() || yeni.state() != Dataset::State::Insert)
        return;
    GecmisSiparis eski = siparisOku(dm().connection(), siparisId);
    // Product lines come back at today's prices; the sheet's sum follows the text.
    QStringList uyarilar;
    UrunKatalogu katalog;
    try {
        katalog.yukle(dm().connection());
        const SiparisMetni::GuncelMetin guncel = SiparisMetni::guncelFiyatlar(eski.aciklama, katalog);
        eski.aciklama = guncel.metin;
        if (!guncel.degisenler.isEmpty())
            uyarilar << QStringLiteral("Fiyatı değişen ürünler:\n") + guncel.degisenler.join(QLatin1Char('\n'));
        if (!guncel.bulunmayanlar.isEmpty())
            uyarilar << QStringLiteral("Artık satılmayan ürünler (eski fiyatıyla kaldı):\n")
                    + guncel.bulunmayanlar.join(QLatin1Char('\n'));
    } catch (const AppError &) {
        // Without the catalogue the text comes back as it was.
    }
    if (!siparisiTekrarla(yeni, eski))
        return;
    suiDBMemo1->setFocus(Qt::OtherFocusReason);
    suiDBMemo1->moveCursor(QTextCursor::End);
    if (!uyarilar.isEmpty())
        ui().info(uyarilar.join(QStringLiteral("\n\n")));
}

void Tanaekranform::grafikleriYenile()
{
    if (AdvOfficePager1->currentWidget() != AdvOfficePage1 || bilgiSekmeleri->currentWidget() != gunGrafikleri)
        return;
    gunGrafikleri->goster(GunGrafikleri::oku(dm().connection(), Clock::today()));
}
