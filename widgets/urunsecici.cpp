/*
 * Lets the user find a product by typing, pick it from a floating list and emit it with a
 * quantity. Each edit runs aramaDegisti, which splits off a leading quantity, asks the catalogue
 * loaded by yenile for up to twelve matches and fills the list. sec turns the current row into
 * urunSecildi and resets the picker. The list is reparented to the window so it drops below the
 * field without moving the layout, and the event filter handles arrow, Enter and Escape keys and
 * closes the list when the field loses focus.
 */
#include "urunsecici.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSpinBox>

namespace
{
constexpr int EnFazla = 12; // matches listed at once

// "3 lah", "3*lhm", "3x lahmacun": a quantity in front of the name.
const QRegularExpression &adetli()
{
    // Matches one to three digits, then either *, x, X or × with optional spaces, or plain spaces,
    // then a name starting with a non-space. "3x lahmacun" gives 3 and "lahmacun", while "3lah" or
    // "1000 x" do not match and are searched whole.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,3})\s*(?:[*xX×]\s*|\s+)(\S.*)$)"));
    return re;
}

template<typename W> W *adlandir(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    w->setAccessibleName(QLatin1String(name));
    return w;
}
} // namespace

UrunSecici::UrunSecici(QWidget *parent)
    : QWidget(parent)
{
    urunara = adlandir(new QLineEdit(this), "urunara");
    urunara->setPlaceholderText(QStringLiteral("Ürün adı ya da kısa kod"));
    urunadet = adlandir(new QSpinBox(this), "urunadet");
    urunadet->setRange(1, 999);
    urunadet->setValue(1);
    urunadet->setSuffix(QStringLiteral(" adet"));
    urunlistesi = adlandir(new QListWidget(this), "urunlistesi");
    urunlistesi->setFocusPolicy(Qt::NoFocus);
    urunlistesi->setVisible(false);

    auto *etiket = new QLabel(QStringLiteral("Ü&rün"), this);
    etiket->setBuddy(urunara);
    auto *duzen = new QHBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(etiket);
    duzen->addWidget(urunara, 1);
    duzen->addWidget(urunadet);

    connect(urunara, &QLineEdit::textEdited, this, &UrunSecici::aramaDegisti);
    connect(urunlistesi, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        urunlistesi->setCurrentItem(item);
        sec();
        urunara->setFocus();
    });
    urunara->installEventFilter(this);
    urunadet->installEventFilter(this);
}

void UrunSecici::yenile(QSqlDatabase db)
{
    m_katalog.yukle(db);
    aramaDegisti(urunara->text());
}

void UrunSecici::aramaDegisti(const QString &text)
{
    QString aranan = text;
    // Zero means no quantity was typed, so sec falls back to the spin box; a typed "0 x" ends up
    // there too.
    m_yazilanAdet = 0;
    const QRegularExpressionMatch m = adetli().match(text);
    if (m.hasMatch()) {
        m_yazilanAdet = m.captured(1).toInt();
        aranan = m.captured(2);
    }
    m_bulunan = m_katalog.ara(aranan, EnFazla);
    urunlistesi->clear();
    for (int i : m_bulunan) {
        const UrunKatalogu::Urun &u = m_katalog.urun(i);
        QString satir = u.urunadi + QStringLiteral("  —  ") + SiparisMetni::tutarYaz(u.fiyat);
        if (!u.kisakod.isEmpty())
            satir += QStringLiteral("  [") + u.kisakod + QLatin1Char(']');
        urunlistesi->addItem(satir);
    }
    if (m_bulunan.isEmpty()) {
        listeyiGizle();
        return;
    }
    urunlistesi->setCurrentRow(0);
    listeyiGoster();
}

bool UrunSecici::sec()
{
    // With no current row the first match is taken; with no matches nothing is emitted and false
    // is returned.
    const int row = urunlistesi->currentRow() >= 0 ? urunlistesi->currentRow() : 0;
    if (row >= m_bulunan.size())
        return false;
    const UrunKatalogu::Urun urun = m_katalog.urun(m_bulunan.at(row));
    // A quantity typed in the field wins over the spin box.
    const int adet = m_yazilanAdet > 0 ? m_yazilanAdet : urunadet->value();
    urunara->clear();
    urunadet->setValue(1);
    // The field, spin box and list are reset before the signal, so a slot sees the picker ready
    // for the next product.
    aramaDegisti(QString());
    Q_EMIT urunSecildi(urun, adet);
    return true;
}

void UrunSecici::listeyiGoster()
{
    // Over the window, under the field, so that the sheet's layout does not move.
    QWidget *pencere = window();
    if (urunlistesi->parentWidget() != pencere) {
        urunlistesi->setParent(pencere);
        urunlistesi->setFocusPolicy(Qt::NoFocus);
    }
    const int satir = urunlistesi->sizeHintForRow(0) > 0 ? urunlistesi->sizeHintForRow(0) : 18;
    // At most eight rows are shown and the rest of the twelve matches scroll: with 18-pixel rows
    // and a 1-pixel frame, the list is 18 * 8 + 2 + 2 = 148 pixels high.
    const int yukseklik = satir * qMin(int(m_bulunan.size()), 8) + 2 * urunlistesi->frameWidth() + 2;
    const QPoint sol = urunara->mapTo(pencere, QPoint(0, urunara->height()));
    // Placed under the field's bottom left corner in window coordinates, as wide as the field and
    // spin box together but at least 260 pixels.
    urunlistesi->setGeometry(sol.x(), sol.y(), qMax(urunara->width() + urunadet->width(), 260), yukseklik);
    urunlistesi->raise();
    urunlistesi->show();
}

void UrunSecici::listeyiGizle()
{
    urunlistesi->hide();
}

bool UrunSecici::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == urunara) {
        // A click on the list comes before this; anything else closes it.
        listeyiGizle();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    // Enter in the spin box sends the user back to the field and goes no further.
    if (watched == urunadet && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        urunara->setFocus();
        return true;
    }
    if (watched != urunara)
        return QWidget::eventFilter(watched, event);
    switch (k->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (!m_bulunan.isEmpty()) {
            const int n = int(m_bulunan.size());
            const int r = urunlistesi->currentRow() + (k->key() == Qt::Key_Down ? 1 : -1);
            urunlistesi->setCurrentRow(qBound(0, r, n - 1));
            listeyiGoster();
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on a blank field is swallowed without picking anything.
        if (!urunara->text().trimmed().isEmpty())
            sec();
        return true;
    case Qt::Key_Escape:
        if (urunlistesi->isVisible()) {
            listeyiGizle();
            return true;
        }
        // Escape with the list closed passes on to the field and its window.
        return false;
    default:
        return false;
    }
}
