#include "urunalani.h"

#include "datamodule.h"
#include "dbnavigator.h"
#include "errors.h"
#include "guard.h"
#include "siparisurunleri.h"
#include "urunler.h"
#include "urunsecici.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace
{
// Reads today's products each time the order text is shown for a new order.
class SiparisGosterildi : public QObject
{
public:
    SiparisGosterildi(UrunSecici *secici, QObject *parent) : QObject(parent), m_secici(secici) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // Without the products the order is still taken as free text.
            try {
                m_secici->yenile(dm().connection());
            } catch (const AppError &) {
                m_secici->katalog().setUrunler({});
            }
            m_secici->urunara->setFocus();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    UrunSecici *m_secici;
};
} // namespace

void urunAlaniniBagla(QWidget *anaekran)
{
    if (auto *b = anaekran->findChild<QToolButton *>(QStringLiteral("AdvGlowButton6"))) {
        QObject::connect(b, &QToolButton::clicked, anaekran, [anaekran] {
            guarded([anaekran] {
                Turunform f(anaekran);
                f.exec();
            });
        });
    }

    auto *liste = anaekran->findChild<QWidget *>(QStringLiteral("RzGroupBox4"));
    auto *fis = anaekran->findChild<QWidget *>(QStringLiteral("RzGroupBox3"));
    auto *listeDuzeni = liste ? qobject_cast<QBoxLayout *>(liste->layout()) : nullptr;
    auto *fisDuzeni = fis ? qobject_cast<QGridLayout *>(fis->layout()) : nullptr;
    if (!listeDuzeni || !fisDuzeni)
        return;

    auto *secici = new UrunSecici(liste);
    secici->setObjectName(QStringLiteral("urunSecici"));
    listeDuzeni->insertWidget(0, secici);
    // Tab goes from the product and its quantity on to the order text: they come in the chain
    // after the customer group's last button, just before the text.
    if (auto *onceki = anaekran->findChild<QWidget *>(QStringLiteral("XiButton5"))) {
        QWidget::setTabOrder(onceki, secici->urunara);
        QWidget::setTabOrder(secici->urunara, secici->urunadet);
    }
    auto *toplamEtiketi = new QLabel(fis);
    toplamEtiketi->setObjectName(QStringLiteral("urunToplami"));
    toplamEtiketi->setAccessibleName(QStringLiteral("urunToplami"));
    // Beside the navigator in the sheet's last row: the sheet keeps its height.
    fisDuzeni->addWidget(toplamEtiketi, fisDuzeni->rowCount() - 1, 0, 1, 3);

    auto *urunler = new SiparisUrunleri(&dm().siparislerquery, anaekran);
    QObject::connect(secici, &UrunSecici::urunSecildi, urunler, [urunler](const UrunKatalogu::Urun &urun, int adet) {
        guarded([&] { urunler->urunEkle(urun, adet); });
    });
    const auto toplamGoster = [urunler, toplamEtiketi] {
        const auto toplam = urunler->toplam();
        if (!toplam || !urunler->elleYazildi())
            toplamEtiketi->clear();
        else
            toplamEtiketi->setText(QStringLiteral("Ürünlerin toplamı: %1 TL").arg(SiparisMetni::tutarYaz(*toplam)));
    };
    QObject::connect(urunler, &SiparisUrunleri::degisti, toplamEtiketi, toplamGoster);
    toplamGoster();
    liste->installEventFilter(new SiparisGosterildi(secici, liste));

    // A quantity edited by hand shows its own line total in the stored text.
    if (auto *nav = fis->findChild<DbNavigator *>(QStringLiteral("suiDBNavigator1"))) {
        // The sheet's own checks (a branch, an amount, ✗ asking) still run after it.
        auto sayfaninKontrolu = nav->beforeAction();
        nav->setBeforeAction([urunler, sayfaninKontrolu](DbNavigator::Action a) {
            if (a == DbNavigator::Action::Post)
                urunler->satirlariDuzelt();
            return !sayfaninKontrolu || sayfaninKontrolu(a);
        });
    }
}
