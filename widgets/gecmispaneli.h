#pragma once

#include "musterigecmisi.h"

#include <QFrame>

class QLabel;
class QPushButton;
class QTableWidget;

// The caller's story beside the order sheet: the customer's note, prominent when there is one;
// how many orders, their total and the days since the last; the last five orders. For a number
// that is no customer's, how often it called before. A double click on an order asks for it to
// be repeated.
class GecmisPaneli : public QFrame
{
    Q_OBJECT

public:
    explicit GecmisPaneli(QWidget *parent = nullptr);

    void gosterMusteri(const MusteriGecmisi &gecmis);
    void gosterNumara(const NumaraGecmisi &gecmis);
    void temizle();

    // The order key of a row of the list; 0 when none.
    int siparisId(int satir) const;

    QLabel *notYazisi() const { return m_not; }
    QLabel *ozetYazisi() const { return m_ozet; }
    QTableWidget *liste() const { return m_liste; }
    // "Son Siparişi Tekrarla": shown while a known customer with orders is on the desk.
    QPushButton *tekrarDugmesi() const { return m_tekrar; }
    // The customer's newest order; 0 when none is shown.
    int sonSiparisId() const { return siparisId(0); }

Q_SIGNALS:
    void siparisSecildi(int siparisId);
    // "Son Siparişi Tekrarla" was clicked.
    void tekrarIstendi();

private:
    QLabel *m_baslik;
    QLabel *m_not;
    QLabel *m_ozet;
    QTableWidget *m_liste;
    QPushButton *m_tekrar;
};
