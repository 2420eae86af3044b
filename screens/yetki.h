#pragma once

#include <QString>
#include <QStringList>

// Rights of the signed-in user (the current row of the data module's usertable, where the
// login leaves it). A right is held when the user is active and its row in kullaniciyetkiler
// has the read ("okuma") or write ("yazma") box ticked. While no active user holds the
// administrator's read right, every active user counts as an administrator, so that an
// installation without rights set up never locks itself out.
//
// Rights are read from the database at every check, so a change takes effect at once.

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
// The rights every user has a row for, in the order the rights page creates them.
QStringList adlar();
} // namespace Yetki

// True when the signed-in user holds the right (write when yazma, else read).
bool yetkiVar(const QString &yetkiadi, bool yazma);
// As yetkiVar; when the right is not held, says "Bu işlem için yetkiniz yok".
bool yetkiKontrol(const QString &yetkiadi, bool yazma);
