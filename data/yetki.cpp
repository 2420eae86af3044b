/*
 * Lists the right names and decides whether the signed-in user holds a right. yetkiVar() first
 * looks for a granted row on the user's active account. Failing that, while no active user can
 * read the administrator right, it lets an active signed-in user, or a run with nobody signed in,
 * through, so a fresh database can be set up. yetkiKontrol() wraps yetkiVar() and shows the
 * refusal box.
 */
#include "yetki.h"
#include "sqlerror.h"

#include "datamodule.h"
#include "errors.h"
#include "uiservices.h"

#include <QSqlError>
#include <QSqlQuery>

namespace
{

// Runs one counting statement with bound values; throws with the server's text.
int say(const QString &sql, const QVector<QPair<QString, QVariant>> &degerler)
{
    QSqlQuery q(dm().connection());
    if (!q.prepare(sql))
        sorguHatasi(q.lastError());
    for (const auto &d : degerler)
        q.bindValue(QLatin1Char(':') + d.first, d.second);
    if (!q.exec())
        sorguHatasi(q.lastError());
    return q.next() ? q.value(0).toInt() : 0;
}

// The id of the signed-in user; null when nobody has signed in (a tool or a test opening a
// screen directly).
QVariant girisYapan()
{
    const Dataset &u = dm().usertable;
    if (!u.isOpen() || u.recordCount() == 0)
        return {};
    return u.value(QStringLiteral("id"));
}

} // namespace

QStringList Yetki::adlar()
{
    return QStringList { QStringLiteral("Müşteri İşlemleri"), QStringLiteral("Fatura İşlemleri"),
        QStringLiteral("Satış İşlemleri"), QStringLiteral("Paket İşlemleri"),
        QStringLiteral("Modem İşlemleri"), QStringLiteral("Ödeme İşlemleri"),
        QStringLiteral("İptal-Dondurma İşlemleri"), QStringLiteral("Kasa İşlemleri"),
        QStringLiteral("Bilgilendirme İşlemleri"), QStringLiteral("Karşılama İşlemleri"),
        QStringLiteral("Yönetici İşlemleri"), urun() }
        + yeniAdlar();
}

QStringList Yetki::yeniAdlar()
{
    return { siparis(), cagri(), sube(), rapor() };
}

// Only the customer, administrator and product rights and yeniAdlar() count as used; the other
// names in adlar() count as unused.
bool Yetki::kullanilmiyor(const QString &yetkiadi)
{
    return yetkiadi != musteri() && yetkiadi != yonetici() && yetkiadi != urun() && !yeniAdlar().contains(yetkiadi);
}

bool yetkiVar(const QString &yetkiadi, bool yazma)
{
    const QVariant kulid = girisYapan();
    // The column is the program's own choice, never outside text.
    const QString kutu = yazma ? QStringLiteral("y.yazma") : QStringLiteral("y.okuma");
    // Only a positive count grants here; an inactive user or a missing flag falls through to the
    // bootstrap check.
    if (!kulid.isNull()
        && say(QStringLiteral("select count(*) from kullanicilar k join kullaniciyetkiler y on y.kulid = k.id"
                              " where k.id = :kulid and k.aktif = 1 and y.yetkiadi = :yetkiadi and ")
                   + kutu + QStringLiteral(" = 1"),
               { { QStringLiteral("kulid"), kulid }, { QStringLiteral("yetkiadi"), yetkiadi } })
            > 0)
        return true;

    // Bootstrap: nobody active administers the rights yet.
    const int yoneticiler
        = say(QStringLiteral("select count(*) from kullanicilar k join kullaniciyetkiler y"
                             " on y.kulid = k.id where k.aktif = 1 and y.yetkiadi = :yetkiadi"
                             " and y.okuma = 1"),
            { { QStringLiteral("yetkiadi"), Yetki::yonetici() } });
    // Once any active user can read the administrator right, a failed lookup above is final.
    if (yoneticiler > 0)
        return false;
    if (kulid.isNull())
        return true;
    // A signed-in user passes the bootstrap only while their account is still active.
    return say(QStringLiteral("select count(*) from kullanicilar where id = :kulid and aktif = 1"),
               { { QStringLiteral("kulid"), kulid } })
        > 0;
}

bool yetkiKontrol(const QString &yetkiadi, bool yazma)
{
    if (yetkiVar(yetkiadi, yazma))
        return true;
    // The caller gets false and must stop the action itself; the box gives no reason beyond the
    // refusal.
    ui().info(QStringLiteral("Bu işlem için yetkiniz yok"));
    return false;
}
