#include "kayitformu.h"

#include "adlandir.h"
#include "guard.h"

#include <QAction>
#include <QApplication>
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
    qApp->removeEventFilter(this);
}

void KayitFormu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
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
    if (!m_kapandi) {
        m_kapandi = true;
        m_gosterildi = false;
        guarded([this] { FormClose(); });
    }
    QDialog::done(result);
}

bool KayitFormu::eventFilter(QObject *watched, QEvent *event)
{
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
