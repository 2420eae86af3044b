/*
 * Gives every record screen the same frame. An application-wide event filter passes each key press
 * in a widget of this window to FormKeyPress, which closes the screen on Esc. showEvent runs
 * FormShow once per showing, centring the screen first when asked, and done runs FormClose once.
 * The two flags pair these calls, so a later showing runs both again. exec refuses to open without
 * the read right, and closeEvent asks before dropping an unsaved insert or edit in the dataset
 * given to setKayit.
 */
#include "kayitformu.h"

#include "adlandir.h"
#include "dataset.h"
#include "guard.h"
#include "uiservices.h"
#include "yetki.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>

KayitFormu::KayitFormu(
    const char *sinifAdi, const QString &baslik, const QSize &boyut, Konum konum, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_konum(konum)
{
    adlandir(this, sinifAdi);
    setWindowTitle(baslik);
    resize(boyut);
    // The form sees every key before its controls do.
    qApp->installEventFilter(this);
}

KayitFormu::~KayitFormu()
{
    // Removing the filter keeps the application from calling into a destroyed form.
    qApp->removeEventFilter(this);
}

void KayitFormu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_gosterildi stops FormShow from running a second time before the screen closes. done clears
    // it.
    if (event->spontaneous() || m_gosterildi)
        return;
    m_gosterildi = true;
    m_kapandi = false;
    if (m_konum == Konum::Ortada) {
        if (const QScreen *s = screen())
            move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    guarded([this] { FormShow(); });
}

void KayitFormu::done(int result)
{
    // m_kapandi makes FormClose run once even when done is reached more than once.
    if (!m_kapandi) {
        m_kapandi = true;
        m_gosterildi = false;
        guarded([this] { FormClose(); });
    }
    QDialog::done(result);
}

int KayitFormu::exec()
{
    bool izin = true;
    // A failure inside the rights check counts as a refusal, and the screen is not opened.
    if (!m_yetki.isEmpty() && !guarded([&] { izin = yetkiKontrol(m_yetki, false); }))
        izin = false;
    if (!izin)
        return QDialog::Rejected;
    return QDialog::exec();
}

bool KayitFormu::yazmaKontrol() const
{
    return m_yetki.isEmpty() || yetkiKontrol(m_yetki, true);
}

QString KayitFormu::kaydedilmemisSorusu()
{
    return QStringLiteral("Kaydedilmemiş bilgiler var. Çıkmak istiyor musunuz?");
}

void KayitFormu::closeEvent(QCloseEvent *event)
{
    // An unsaved insert or edit goes only when the operator says so.
    if (m_kayit && m_kayit->isEditing() && !ui().yesNo(kaydedilmemisSorusu(), UiServices::applicationTitle())) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool KayitFormu::eventFilter(QObject *watched, QEvent *event)
{
    // Only keys aimed at widgets in this window are previewed. Key presses in other windows pass
    // through untouched.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this)
        return FormKeyPress(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

bool KayitFormu::FormKeyPress(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    close();
    return true;
}

QAction *KayitFormu::menuOgesi(
    QMenu *menu, const char *ad, const QString &baslik, const QKeySequence &kisayol)
{
    QAction *a = menu->addAction(baslik);
    a->setObjectName(QLatin1String(ad));
    a->setShortcut(kisayol);
    return a;
}
