/*
 * Builds the borderless login window over an SVG background, runs a once-a-second countdown that
 * starts when the window is constructed, and signs the user in. kur lays out the widgets and wires
 * the timer, the buttons and Enter in either edit, with each slot run through guarded. FormCreate
 * resets the failed-try counter and starts the timer. Each non-spontaneous showing centres the
 * window and sets m_kalanSaniye back to 30. girisYap reads the rows for the typed name from the
 * shared usertable, checks the password against each one, stamps the matching row, then stops the
 * timer and opens the main screen. The exit buttons, the close mark, the end of the countdown, the
 * press after three failures and the return from the main screen each end the program through
 * ProgramSonu::bitir.
 */
#include "girisekrani.h"
#include "urunalani.h"

#include "adlandir.h"
#include "anaekran.h"
#include "clock.h"
#include "countdownbadge.h"
#include "datamodule.h"
#include "guard.h"
#include "marquee.h"
#include "password.h"
#include "programsonu.h"
#include "textutil.h"
#include "uiservices.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolButton>

// The artwork is compiled into the static screens library; its resources are registered by hand.
static void kaynaklariYukle()
{
    Q_INIT_RESOURCE(girisekrani);
}

namespace
{

// Sizes are in pixels, matching the panel's fixed pixel geometry.
QFont tahoma(int pixels, bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The resources are registered before the renderer opens the path. The white fill shows wherever
// the SVG leaves the pixmap transparent.
QPixmap arkaplan(const QSize &size)
{
    kaynaklariYukle();
    QPixmap pm(size);
    pm.fill(Qt::white);
    QSvgRenderer svg(QStringLiteral(":/girisekrani/arkaplan.svg"));
    QPainter p(&pm);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return pm;
}

} // namespace

// Qt::Window keeps this a top-level window even when it has a parent. FormCreate starts the
// countdown here, so it runs from construction and not from the first showing.
Tkulgiris::Tkulgiris(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Tkulgiris"));
    setAccessibleName(objectName());
    setWindowTitle(QStringLiteral("Velorin Tavlora - Giriş Ekranı"));
    setFixedSize(751, 395);
    kur();
    FormCreate();
}

Tkulgiris::~Tkulgiris() = default;

void Tkulgiris::kur()
{
    Image1 = adlandir(new QLabel(this), "Image1");
    // The background label covers the whole fixed-size window and is scaled to fit it.
    Image1->setGeometry(0, 0, width(), height());
    Image1->setPixmap(arkaplan(size()));
    Image1->setScaledContents(true);

    // The edits are transparent and frameless, so they show the boxes drawn in the background art.
    const QString kutu
        = QStringLiteral("QLineEdit { border: none; background: transparent; color: #1b3a57; padding: 0 8px;"
                         " lineedit-password-character: 42; }");
    suiEdit1 = adlandir(new QLineEdit(this), "suiEdit1");
    suiEdit1->setGeometry(299, 133, 275, 36);
    suiEdit1->setFont(tahoma(19, true));
    suiEdit1->setStyleSheet(kutu);

    suiMaskEdit1 = adlandir(new QLineEdit(this), "suiMaskEdit1");
    suiMaskEdit1->setGeometry(299, 184, 273, 34);
    suiMaskEdit1->setFont(tahoma(19, true));
    suiMaskEdit1->setEchoMode(QLineEdit::Password);
    suiMaskEdit1->setFrame(false);
    suiMaskEdit1->setStyleSheet(kutu);

    XiButton1 = adlandir(new QPushButton(QStringLiteral("Giriş Yap"), this), "XiButton1");
    XiButton1->setGeometry(460, 231, 113, 33);
    XiButton1->setFont(tahoma(13, true));
    // As the default button it also answers Enter when it has the focus. Enter in the edits is
    // wired to it separately below.
    XiButton1->setDefault(true);
    XiButton1->setCursor(Qt::PointingHandCursor);
    XiButton1->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; border: none; border-radius: 5px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2f97b8, stop:1 #1f7594); }"
        "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #38a7c9, stop:1 "
        "#2383a5); }"
        "QPushButton:pressed { background: #1a6580; }"
        "QPushButton:focus { border: 1px solid #0f4a60; }"));

    XiButton2 = adlandir(new QPushButton(QStringLiteral("Çıkış"), this), "XiButton2");
    XiButton2->setGeometry(328, 231, 113, 33);
    XiButton2->setFont(tahoma(13, true));
    XiButton2->setCursor(Qt::PointingHandCursor);
    XiButton2->setStyleSheet(QStringLiteral(
        "QPushButton { color: #3d5468; background: white; border: 1px solid #b9c9d6; border-radius: 5px; }"
        "QPushButton:hover { background: #eef4f8; }"
        "QPushButton:pressed { background: #dde8ef; }"
        "QPushButton:focus { border: 1px solid #2f97b8; }"));

    AdvSmoothStatusIndicator1 = adlandir(new CountdownBadge(this), "AdvSmoothStatusIndicator1");
    AdvSmoothStatusIndicator1->setGeometry(231, 232, 32, 27);
    AdvSmoothStatusIndicator1->setRounding(13 / 2);
    // 13 / 2 is integer division, so the rounding is 6.
    AdvSmoothStatusIndicator1->setText(QStringLiteral("30"));

    // The gap in the text leaves room for the badge. Lowering the label keeps the badge drawn over
    // it, and the image is lowered last so it stays beneath everything.
    Label1 = adlandir(new QLabel(QStringLiteral("KALAN             SANİYE"), this), "Label1");
    Label1->setGeometry(182, 245, 138, 13);
    Label1->setFont(tahoma(11, true));
    Label1->setStyleSheet(QStringLiteral("color: #3d5468; background: transparent;"));
    Label1->lower();
    Image1->lower();

    AdvSmoothWin8Marquee1 = adlandir(new Marquee(this), "AdvSmoothWin8Marquee1");
    AdvSmoothWin8Marquee1->setGeometry(181, 268, 393, 20);
    AdvSmoothWin8Marquee1->setFillColor(Qt::white);
    AdvSmoothWin8Marquee1->setDotColor(QColor(0x70, 0x80, 0x90));

    Image2 = adlandir(new QToolButton(this), "Image2");
    Image2->setGeometry(544, 64, 41, 33);
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->setFocusPolicy(Qt::NoFocus);
    Image2->setToolTip(QStringLiteral("Kapat"));
    Image2->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));

    setTabOrder(suiEdit1, suiMaskEdit1);
    setTabOrder(suiMaskEdit1, XiButton1);
    setTabOrder(XiButton1, XiButton2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    // Every slot runs inside guarded, so an error in a handler is taken there and does not unwind
    // into the event loop.
    connect(Timer1, &QTimer::timeout, this, [this] { guarded([this] { Timer1Timer(); }); });
    connect(XiButton1, &QPushButton::clicked, this, [this] { guarded([this] { XiButton1Click(); }); });
    connect(XiButton2, &QPushButton::clicked, this, [this] { guarded([this] { XiButton2Click(); }); });
    connect(Image2, &QToolButton::clicked, this, [this] { guarded([this] { Image2Click(); }); });
    // Enter in either edit presses "Giriş Yap".
    connect(suiEdit1, &QLineEdit::returnPressed, XiButton1, &QPushButton::click);
    connect(suiMaskEdit1, &QLineEdit::returnPressed, XiButton1, &QPushButton::click);
}

void Tkulgiris::FormCreate()
{
    m_hataliGiris = 0;
    Timer1->start();
}

void Tkulgiris::FormShow()
{
    // This resets only the counter. Each tick counts down from the badge's text.
    m_kalanSaniye = 30;
    suiEdit1->setFocus();
}

void Tkulgiris::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show, such as the window system restoring the window, neither re-centres it
    // nor resets the count.
    if (event->spontaneous())
        return;
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    FormShow();
}

void Tkulgiris::Timer1Timer()
{
    // Trace: the badge reads "30", so the first tick shows 29. The thirtieth tick shows 0 and sets
    // m_kalanSaniye to 0, and the thirty-first tick stops the timer and ends the program.
    if (m_kalanSaniye >= 1) {
        const int n = AdvSmoothStatusIndicator1->text().toInt();
        m_kalanSaniye = n - 1;
        AdvSmoothStatusIndicator1->setText(QString::number(n - 1));
        return;
    }
    Timer1->stop();
    ui().info(QStringLiteral("30 saniye içinde giriş yapmadınız. Program kapatılacaktır."));
    ProgramSonu::bitir();
}

void Tkulgiris::XiButton1Click()
{
    // Only girisYap raises the counter. After three wrong tries it is 3, and the next press ends
    // the program without checking anything.
    if (m_hataliGiris >= 3) {
        ui().message(
            QStringLiteral("Kullanıcı adı ve Şifrenizi 3 kere yanlış girdiniz. Program Kapatılacaktır."),
            QStringLiteral("Giriş Hatası"));
        ProgramSonu::bitir();
        return;
    }
    girisYap();
}

// The user is looked up by name alone; the password is checked against each candidate's stored
// hash, so it never appears in a statement. The first row whose password matches signs in.
void Tkulgiris::girisYap()
{
    // The shared usertable dataset is closed and its SQL rebuilt on every try. The name is bound
    // as a parameter.
    Dataset &user = dm().usertable;
    const QString kulad = suiEdit1->text();
    const QString sifre = suiMaskEdit1->text();
    user.close();
    user.clearSql();
    user.addSql(QStringLiteral("Select *  from kullanicilar where id is not null"));
    user.addSql(QStringLiteral(" and kulad= :kulad"));
    user.setParam(QStringLiteral("kulad"), kulad);
    user.open();

    // Several rows may share a name, so the first row whose stored password verifies is chosen. If
    // none verifies, satir stays -1.
    int satir = -1;
    for (int i = 0; i < user.recordCount(); ++i) {
        const QVariant kayitli = user.valueAt(i, QStringLiteral("sifre"));
        if (!kayitli.isNull() && Password::verify(sifre, kayitli.toString())) {
            satir = i;
            break;
        }
    }
    // Only a wrong name or password counts as a failed try.
    if (satir < 0) {
        ui().message(QStringLiteral("Kullanıcı adı ve Şifre Hatası"), QStringLiteral("Hata"));
        ++m_hataliGiris;
        return;
    }

    user.setRecNo(satir);
    const QVariant aktif = user.value(QStringLiteral("aktif"));
    // A null aktif counts as active. An inactive account is refused without counting as a failed
    // try.
    if (!aktif.isNull() && aktif.toInt() == 0) {
        ui().message(QStringLiteral("Kullanıcı hesabı pasif"), QStringLiteral("Giriş Hatası"));
        return;
    }

    const QDateTime simdi = Clock::now();
    // This is read before edit so that it reflects the stored value, not the hash written below.
    const bool eskiSifre = !Password::isHash(user.asString(QStringLiteral("sifre")));
    user.edit();
    // The last login is stored as text: the short date, a space, then the long time.
    user.setValue(
        QStringLiteral("songiris"), kisaTarih(simdi.date()) + QLatin1Char(' ') + uzunSaat(simdi.time()));
    user.setValue(QStringLiteral("online"), 1);
    // A password from an older installation, still in plain text, is replaced by its hash.
    if (eskiSifre)
        user.setValue(QStringLiteral("sifre"), Password::hash(sifre));
    user.post();

    // Stopping the timer first keeps the countdown from running out while the main screen is open.
    Timer1->stop();
    hide();
    // Either opener returns only when the main screen has closed. The login window then closes and
    // the program ends.
    if (m_anaEkranAcici)
        m_anaEkranAcici();
    else
        anaEkraniAc();
    close();
    ProgramSonu::bitir();
}

// The main screen lives on the stack for one modal run. urunAlaniniBagla attaches to it before
// exec and it is destroyed on return.
void Tkulgiris::anaEkraniAc()
{
    Tanaekranform anaekran;
    urunAlaniniBagla(&anaekran);
    anaekran.exec();
}

void Tkulgiris::XiButton2Click()
{
    ProgramSonu::bitir();
}

void Tkulgiris::Image2Click()
{
    ProgramSonu::bitir();
}

// The window has no title bar: it moves when dragged by its background.
void Tkulgiris::mousePressEvent(QMouseEvent *event)
{
    // Stores the cursor's offset from the window's top-left corner, so dragging keeps that same
    // point under the cursor.
    if (event->button() == Qt::LeftButton)
        m_surukleme = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void Tkulgiris::mouseMoveEvent(QMouseEvent *event)
{
    // buttons() is used because during a move button() reports no button. The held left button is
    // what marks a drag.
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_surukleme);
    QWidget::mouseMoveEvent(event);
}
