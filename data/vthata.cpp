#include "vthata.h"

#include "datamodule.h"
#include "errors.h"
#include "hatakaydi.h"
#include "serverlink.h"

#include <QStringList>

namespace
{
// Client library codes: the server cannot be reached (2002 no server at the address, 2003 no
// answer, 2005 unknown host name), or the link went away (2006 gone before the statement,
// 2013 lost during it, 2055 lost with the system's reason).
bool ulasilamadi(int code)
{
    return code == 2002 || code == 2003 || code == 2005;
}

bool koptu(int code)
{
    return code == 2006 || code == 2013 || code == 2055;
}

// A failure to open the connection: marked so by ServerLink, or, when it came some other way
// without a code, told by the client library's own words.
bool baglanirkenOldu(const DbError &e)
{
    if (e.isConnectFailure())
        return true;
    return e.nativeCode() == 0
        && (e.message().contains(QLatin1String("Can't connect to"), Qt::CaseInsensitive)
            || e.message().contains(QLatin1String("Unable to connect"), Qt::CaseInsensitive));
}

// The server's message without the driver's words that the data layer adds after it
// ("... QMYSQL: Unable to execute query", "QMYSQL3: ..." for a prepared statement).
QString sunucununSozu(const QString &text)
{
    const int driver = text.indexOf(QLatin1String("QMYSQL"));
    return (driver < 0 ? text : text.left(driver)).trimmed();
}

QString adresli(const QString &oncesi, const QString &sonrasi)
{
    const QString adres = vtSunucuAdresi();
    return adres.isEmpty() ? oncesi + QStringLiteral(". ") + sonrasi
                           : QStringLiteral("%1 (%2). %3").arg(oncesi, adres, sonrasi);
}

QString baslikMetni(const DbError &e)
{
    const int code = e.nativeCode();
    const bool baglanirken = baglanirkenOldu(e);
    if (ulasilamadi(code) || (baglanirken && (code == 0 || koptu(code))))
        return adresli(QStringLiteral("Veritabanı sunucusuna bağlanılamadı"),
            QStringLiteral("Sunucunun çalıştığından ve ağ bağlantısından emin olun."));
    switch (code) {
    case 1045:
        return QStringLiteral(
            "Veritabanı sunucusu kullanıcı adını ya da şifreyi kabul etmedi. "
            "velorin.ini dosyasının [Baglanti] bölümündeki kullanici ve sifre ayarlarını denetleyin.");
    case 1049:
        return QStringLiteral("Ayarlarda yazılı veritabanı sunucuda bulunamadı. "
                              "velorin.ini dosyasının [Baglanti] bölümündeki veritabani ayarını denetleyin.");
    default:
        break;
    }
    if (baglanirken)
        return adresli(QStringLiteral("Veritabanı sunucusuyla bağlantı kurulamadı"),
            QStringLiteral(
                "velorin.ini dosyasındaki bağlantı ayarlarını denetleyin; sunucunun bildirdiği neden "
                "ayrıntılarda yazılıdır."));
    switch (code) {
    case 2006:
        return QStringLiteral(
            "Veritabanı bağlantısı koptu. Bilgileriniz kaydedilmedi; sunucu geri geldiğinde "
            "tekrar kaydedin.");
    case 2013:
    case 2055:
        // The statement may have reached the server before the link went.
        return QStringLiteral(
            "Veritabanı bağlantısı işlem sırasında koptu. Bilgileriniz kaydedilmemiş olabilir; "
            "sunucu geri geldiğinde kaydı denetleyip gerekirse tekrar kaydedin.");
    case 1062:
        return QStringLiteral("Bu bilgilerle bir kayıt zaten var; aynı değer iki kayıtta kullanılamaz. "
                              "Değeri değiştirip tekrar kaydedin.");
    case 1451:
        return QStringLiteral("Bu kayıt başka kayıtlarda kullanıldığı için silinemez ya da değiştirilemez. "
                              "Önce ona bağlı kayıtları düzenleyin.");
    case 1452:
        return QStringLiteral("Kaydın bağlı olduğu kayıt (şube, müşteri, kullanıcı...) bulunamadı; başka bir "
                              "yerde silinmiş olabilir. Listeyi yenileyip seçimi tekrar yapın.");
    case 1205:
    case 1213:
        return QStringLiteral("Kayıt o anda başka bir işlemde kullanıldığı için işlem yapılamadı. "
                              "Birkaç saniye sonra tekrar deneyin.");
    case 1644: {
        // A refusal the database's own triggers or procedures raise (SIGNAL): its message was
        // written for the user.
        const QString soz = sunucununSozu(e.message());
        if (!soz.isEmpty())
            return QStringLiteral("Veritabanı bu işlemi kabul etmedi: %1").arg(soz);
        break;
    }
    case 1406:
        return QStringLiteral(
            "Girilen bilgi, alanına sığmayacak kadar uzun. Metni kısaltıp tekrar kaydedin.");
    default:
        break;
    }
    return QStringLiteral("Veritabanı işlemi yapılamadı. Tekrar deneyin; sorun sürerse ayrıntıları sistem "
                          "yöneticinize iletin.");
}
} // namespace

VtHataMetni vtHataMetni(const DbError &e)
{
    VtHataMetni m;
    m.baslik = baslikMetni(e);
    m.ayrinti = e.message();
    if (e.nativeCode() != 0)
        m.ayrinti += QStringLiteral("\nHata kodu: %1").arg(e.nativeCode());
    return m;
}

VtHataMetni vtHataKaydet(const DbError &e, const QString &onMetin)
{
    VtHataMetni m = vtHataMetni(e);
    if (!onMetin.isEmpty())
        m.baslik = onMetin + QLatin1Char('\n') + m.baslik;
    hataKaydet(m.baslik, m.ayrinti);
    return m;
}

bool baglantiHatasi(int nativeCode)
{
    return ulasilamadi(nativeCode) || koptu(nativeCode);
}

bool baglantiHatasi(const DbError &e)
{
    return baglantiHatasi(e.nativeCode()) || (e.nativeCode() == 0 && baglanirkenOldu(e));
}

QString vtSunucuAdresi()
{
    const Tdm *dm = Tdm::instance();
    if (!dm)
        return QString();
    QStringList out;
    for (const ServerLink::Address &a : ServerLink::addresses(dm->connectionSettings()))
        out << QStringLiteral("%1:%2")
                   .arg(a.host.isEmpty() ? QStringLiteral("127.0.0.1") : a.host)
                   .arg(a.port);
    return out.join(QStringLiteral(", "));
}
