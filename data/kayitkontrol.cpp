/*
 * Answers the checks on orders and customers by querying dm()'s connection through ozetSorgu. It
 * offers the fixed lists of states and payment types, the first missing or wrong field of an
 * order, the defaults of a new order, counts of orders per branch or customer, and the first other
 * customer holding a phone number. The two lists are function statics, built on first use.
 */
#include "kayitkontrol.h"

#include "clock.h"
#include "datamodule.h"
#include "dataset.h"
#include "errors.h"
#include "ozetsorgu.h"
#include "tutar.h"

#include <QSqlError>
#include <QSqlQuery>

namespace
{

QSqlQuery calistir(const QString &sql, const QVariantList &degerler)
{
    return ozetSorgu(dm().connection(), sql, degerler);
}

// A null id counts 0 without asking the server; a query that returns no row also gives 0.
int say(const QString &sql, const QVariant &deger)
{
    if (deger.isNull())
        return 0;
    QSqlQuery q = calistir(sql, { deger });
    return q.next() ? q.value(0).toInt() : 0;
}

// Whitespace-only text counts as empty, just as null does.
bool bos(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

const QStringList &KayitKontrol::durumlar()
{
    static const QStringList d { QStringLiteral("HAZIRLANIYOR"), QStringLiteral("GÖNDERİLDİ"),
        QStringLiteral("TESLİM EDİLDİ"), QStringLiteral("İPTAL EDİLDİ") };
    return d;
}

const QStringList &KayitKontrol::odemeTurleri()
{
    static const QStringList o { QStringLiteral("PEŞİN"), QStringLiteral("NAKİT"), QStringLiteral("KREDİ KARTI"),
        QStringLiteral("BANKA HAVALESİ"), QStringLiteral("YEMEK FİŞİ") };
    return o;
}

QString KayitKontrol::varsayilanDurum()
{
    return durumlar().first();
}

QString KayitKontrol::varsayilanOdeme()
{
    return QStringLiteral("NAKİT");
}

std::optional<KayitKontrol::Eksik> KayitKontrol::siparisEksigi(const Dataset &s)
{
    // The checks run in a fixed order and only the first failure is returned: branch, amount
    // present, amount readable, order text, state. An order with neither branch nor amount reports
    // only the branch.
    const auto deger = [&](const char *alan) { return s.value(QLatin1String(alan)); };
    if (bos(deger("sube")))
        return Eksik { QStringLiteral("sube"), QStringLiteral("Şube seçilmedi. Siparişin gönderileceği şubeyi seçiniz.") };
    // A null decimal reads as "0" as text: null is no amount.
    const QVariant tv = deger("tutar");
    const QString tutar = tv.isNull() ? QString() : tv.toString();
    if (tutar.trimmed().isEmpty())
        return Eksik { QStringLiteral("tutar"), QStringLiteral("Tutar yazılmadı. Siparişin tutarını yazınız.") };
    if (!Tutar::oku(tutar))
        return Eksik { QStringLiteral("tutar"), Tutar::hata(QStringLiteral("Tutar"), tutar) };
    if (bos(deger("aciklama")))
        return Eksik { QStringLiteral("aciklama"),
            QStringLiteral("Sipariş detayı yazılmadı. Siparişte neler olduğunu yazınız.") };
    // The state is compared as exact text with the four, so "hazirlaniyor" or a trailing space
    // fails; the message quotes the value as it stands.
    if (!durumlar().contains(deger("durum").toString()))
        return Eksik { QStringLiteral("durum"),
            QStringLiteral("İşlem Durumu \"%1\" olamaz. HAZIRLANIYOR, GÖNDERİLDİ, TESLİM EDİLDİ veya İPTAL "
                           "EDİLDİ seçiniz.")
                .arg(deger("durum").toString()) };
    return std::nullopt;
}

void KayitKontrol::siparisVarsayilanlari(Dataset &s)
{
    // State and payment type are filled when null or blank (bos); the delivery date and the branch
    // are filled only when null.
    if (bos(s.value(QStringLiteral("durum"))))
        s.setValue(QStringLiteral("durum"), varsayilanDurum());
    if (bos(s.value(QStringLiteral("odemeturu"))))
        s.setValue(QStringLiteral("odemeturu"), varsayilanOdeme());
    if (s.value(QStringLiteral("teslimtarihi")).isNull())
        s.setValue(QStringLiteral("teslimtarihi"), Clock::today());
    if (s.value(QStringLiteral("sube")).isNull()) {
        // One branch leaves nothing to choose; with more the operator picks.
        QSqlQuery q = calistir(QStringLiteral("select Id from subeler order by Id limit 2"), {});
        QVariant tek;
        if (q.next())
            tek = q.value(0);
        if (tek.isValid() && !q.next())
            s.setValue(QStringLiteral("sube"), tek);
    }
}

int KayitKontrol::subeSiparisSayisi(const QVariant &subeId)
{
    return say(QStringLiteral("select count(*) from siparisler where sube = ?"), subeId);
}

int KayitKontrol::musteriSiparisSayisi(const QVariant &musteriId)
{
    return say(QStringLiteral("select count(*) from siparisler where musterino = ?"), musteriId);
}

std::optional<KayitKontrol::TelefonSahibi> KayitKontrol::telefonSahibi(
    const QStringList &telefonlar, const QVariant &musteriId)
{
    // The numbers are tried in the order given, with blanks skipped; the first number held by
    // another customer is returned, and with several holders the one with the lowest Id is named.
    for (const QString &t : telefonlar) {
        const QString telefon = t.trimmed();
        if (telefon.isEmpty())
            continue;
        // A customer not yet stored has no key: every stored customer is another one.
        QSqlQuery q = calistir(QStringLiteral("select Id, adisoyadi from musteriler where (telefon1 = ? or "
                                              "telefon2 = ?) and Id <> ? order by Id limit 1"),
            { telefon, telefon, musteriId.isNull() ? QVariant(0) : musteriId });
        if (q.next())
            return TelefonSahibi { telefon,
                QStringLiteral("%1 (M.No %2)").arg(q.value(1).toString(), q.value(0).toString()) };
    }
    return std::nullopt;
}
