#pragma once

#include "urunkatalogu.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QSpinBox;

// The order sheet's product field: type-ahead over the active products by name and short code
// (Turkish folding), and a quantity (default 1). Enter adds the highlighted product (the best
// match when none is highlighted); Up and Down move through the matches; Esc closes the list.
// A quantity may also be typed in front of the name: "3 lah" or "3*lhm" adds three.
class UrunSecici : public QWidget
{
    Q_OBJECT

public:
    explicit UrunSecici(QWidget *parent = nullptr);

    // Reads the active products again (today's prices); throws DbError with the server's text.
    void yenile(QSqlDatabase db);
    UrunKatalogu &katalog() { return m_katalog; }
    const UrunKatalogu &katalog() const { return m_katalog; }

    // What was typed changed: the matches are looked up and listed.
    void aramaDegisti(const QString &text);
    // Adds the highlighted product (or the best match); false when nothing matches.
    bool sec();

    QLineEdit *urunara = nullptr;
    QSpinBox *urunadet = nullptr;
    // The matches, shown over the window under the field while there are any.
    QListWidget *urunlistesi = nullptr;

Q_SIGNALS:
    // A product was chosen with its quantity.
    void urunSecildi(const UrunKatalogu::Urun &urun, int adet);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listeyiGoster();
    void listeyiGizle();

    UrunKatalogu m_katalog;
    QVector<int> m_bulunan;
    int m_yazilanAdet = 0; // a quantity typed in front of the name; 0 when none
};
