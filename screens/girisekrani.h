#pragma once

#include <QWidget>
#include <functional>

class CountdownBadge;
class Marquee;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

// The login screen, the program's main window: a borderless panel with the user name and the
// password, a 30-second countdown and three tries. A sign-in stamps the user's row and opens the
// main screen modally; when that closes, the program ends.
class Tkulgiris : public QWidget
{
    Q_OBJECT

public:
    explicit Tkulgiris(QWidget *parent = nullptr);
    ~Tkulgiris() override;

    void FormCreate();
    void FormShow();
    // One tick of the countdown (the timer calls it once a second).
    void Timer1Timer();
    // "Giriş Yap".
    void XiButton1Click();
    // "Çıkış" and the close mark: end the program at once.
    void XiButton2Click();
    void Image2Click();

    int hataliGiris() const { return m_hataliGiris; }
    int kalanSaniye() const { return m_kalanSaniye; }

    // Opens the main screen after a sign-in and returns when it has closed. Tests that only
    // check the sign-in itself put a recorder here; by default it is the real main screen.
    void setAnaEkranAcici(std::function<void()> fn) { m_anaEkranAcici = std::move(fn); }

    QLabel *Image1 = nullptr;
    QToolButton *Image2 = nullptr;
    QLineEdit *suiEdit1 = nullptr;
    QLineEdit *suiMaskEdit1 = nullptr;
    QPushButton *XiButton1 = nullptr;
    QPushButton *XiButton2 = nullptr;
    CountdownBadge *AdvSmoothStatusIndicator1 = nullptr;
    QLabel *Label1 = nullptr;
    Marquee *AdvSmoothWin8Marquee1 = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void kur();
    void girisYap();
    static void anaEkraniAc();

    int m_hataliGiris = 0;
    int m_kalanSaniye = 30;
    std::function<void()> m_anaEkranAcici;
    QPoint m_surukleme;
};
