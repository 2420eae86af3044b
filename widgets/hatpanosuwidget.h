#pragma once

#include "hatpanosu.h"

#include <QFrame>
#include <QVector>

#include <functional>

class QLabel;
class QTimer;

// One line's tile on the line board: the line, its state in a word, the caller, and today's
// unanswered calls on it. A missed call is marked by colour and a heavier border, never by
// flashing. A click on a missed tile asks for that call to be taken up.
class HatKutusu : public QFrame
{
    Q_OBJECT

public:
    explicit HatKutusu(int hat, QWidget *parent = nullptr);

    void goster(const HatDurumu &durum, const QDateTime &simdi);
    const HatDurumu &durum() const { return m_durum; }

    // Texts as shown, for tests and screen readers.
    QString durumMetni() const;
    QString ayrintiMetni() const;

Q_SIGNALS:
    void cevapsizTiklandi(int cagriId);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    HatDurumu m_durum;
    bool m_boyandi = false;
    QLabel *m_hat;
    QLabel *m_durumYazisi;
    QLabel *m_ayrinti;
    QLabel *m_cevapsiz;
};

// The four tiles L1..L4. It reads the state from the stored calls through a source the owner
// gives (the main screen adds the call it is handling) every second and whenever told to, so
// tiles turn from ringing to missed by themselves and follow other desks.
class HatPanosuWidget : public QWidget
{
    Q_OBJECT

public:
    using Kaynak = std::function<QVector<HatDurumu>()>;

    explicit HatPanosuWidget(QWidget *parent = nullptr);

    void setKaynak(Kaynak kaynak);
    // Reads the state now. A failing read (server away) keeps the last state: the board is no
    // place for an error box every second.
    void yenile();
    // yenile() in the event loop's next turn, once however many ask before it runs: a ring moves
    // the desk through several states, and the board is read once for all of them.
    void yenileSonra();
    void setDurumlar(const QVector<HatDurumu> &durumlar);
    HatKutusu *kutu(int i) const { return m_kutular.value(i); }

Q_SIGNALS:
    // A missed tile was clicked.
    void cevapsizTiklandi(int cagriId);

private:
    QVector<HatKutusu *> m_kutular;
    QVector<HatDurumu> m_durumlar;
    Kaynak m_kaynak;
    QTimer *m_zamanlayici;
    QTimer *m_sonra; // yenileSonra's refresh, in the event loop's next turn
};
