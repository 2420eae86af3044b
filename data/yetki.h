#pragma once

#include <QString>
#include <QStringList>

// Rights of the signed-in user (the current row of the data module's usertable, where the
// login leaves it). A right is held when the user is active and its row in kullaniciyetkiler
// has the read ("okuma") or write ("yazma") box ticked. While no active user holds the
// administrator's read right, every active user counts as an administrator, so that an
// installation without rights set up never locks itself out.
//
// Rights are read from the database at every check, so a change takes effect at once. Reading a
// screen's right opens the screen; writing allows its inserts, edits, deletes and saves.

namespace Yetki
{
// The rights checked by the program.
inline QString yonetici()
{
    return QStringLiteral("Yönetici İşlemleri");
}
inline QString musteri()
{
    return QStringLiteral("Müşteri İşlemleri");
}
inline QString urun()
{
    return QStringLiteral("Ürün İşlemleri");
}
inline QString siparis()
{
    return QStringLiteral("Sipariş İşlemleri");
}
inline QString cagri()
{
    return QStringLiteral("Çağrı İşlemleri");
}
inline QString sube()
{
    return QStringLiteral("Şube İşlemleri");
}
inline QString rapor()
{
    return QStringLiteral("Rapor İşlemleri");
}
// The rights every user has a row for, in the order the rights page creates them: the eleven of
// the first release, then the product cards' right and the rights of the orders, calls, branches and reports screens.
QStringList adlar();
// The rights added after the first release; existing users were given them when they came.
QStringList yeniAdlar();
// True for a right that nothing in the program checks (kept for older installations).
bool kullanilmiyor(const QString &yetkiadi);
} // namespace Yetki

// True when the signed-in user holds the right (write when yazma, else read).
bool yetkiVar(const QString &yetkiadi, bool yazma);
// As yetkiVar; when the right is not held, says "Bu işlem için yetkiniz yok".
bool yetkiKontrol(const QString &yetkiadi, bool yazma);
