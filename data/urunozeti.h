#pragma once

#include "siparismetni.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

// Quantity and turnover per product, read from the product lines of the order texts.
namespace UrunOzeti
{
struct Satir {
    QString urunadi; // as first written in the day's orders
    qint64 adet = 0;
    SiparisMetni::Kurus ciro = 0;
};

// The product lines of the texts added up per product (names matched the Turkish way, so
// "LAHMACUN" and "Lahmacun" are one product); largest turnover first, then by name.
QVector<Satir> topla(const QStringList &metinler);

// The day's orders (by order date, cancelled ones left out) added up per product; empty when
// no order of the day has product lines. Throws DbError with the server's text.
QVector<Satir> gun(QSqlDatabase db, const QDate &gun);
} // namespace UrunOzeti
