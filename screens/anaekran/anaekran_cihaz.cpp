// The caller-ID link of the main screen: the serial port to the box, its status panels, and
// the receive handler that turns every complete frame into a call registration.
#include "anaekran.h"
#include "errors.h"
#include "guard.h"
#include "leddisplay.h"
#include "seriallink.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

const QColor kirmizi(255, 0, 0);
const QColor yesil(0, 128, 0);
const QColor acikyesil(0, 255, 0);

void panelBoya(QLabel *panel, const QColor &renk)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, renk);
    panel->setPalette(p);
    panel->setAutoFillBackground(true);
}

// Trims every byte from 0 to 32 (space and control characters) at both ends. A frame without
// a number gives an empty number, never none: the call is stored with an empty telefon.
QString kirp(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return b == e ? QString(QLatin1String("")) : s.mid(b, e - b);
}

} // namespace

void Tanaekranform::FormCreate()
{
    gelenveri.clear();
    cmbPort->addItems(SerialLink::portNames());

    comPort = new SerialLink(this);
    connect(comPort, &SerialLink::opened, this, &Tanaekranform::comPortOpen);
    connect(comPort, &SerialLink::closed, this, &Tanaekranform::comPortClose);
    connect(comPort, &SerialLink::rxChar, this, &Tanaekranform::comPortRxChar);
    connect(btnOpen, &QPushButton::clicked, this, [this] { guarded([this] { btnOpenClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { guarded([this] { btnCloseClick(); }); });

    cagriBagla();
    siparisBagla();
}

void Tanaekranform::btnOpenClick()
{
    const QString ad = cmbPort->currentText();
    try {
        comPort->setPortName(ad);
        comPort->open();
        Label8->setText(ad
            + (comPort->isOpen() ? QStringLiteral(" ile bağlantı kuruldu")
                                 : QStringLiteral(" ile bağlantı kurulamadı")));
    } catch (const AppError &) {
        // Only the status line tells; the operator may pick another port and try again.
        Label8->setText(ad + QStringLiteral(" ile bağlantı kurulamadı"));
    }
}

void Tanaekranform::btnCloseClick()
{
    const QString ad = cmbPort->currentText();
    try {
        comPort->close();
        Label8->setText(ad + QStringLiteral(" ile bağlantı kesildi"));
    } catch (const AppError &) {
        Label8->setText(ad + QStringLiteral(" ile bağlantı sorunu"));
    }
}

void Tanaekranform::comPortOpen()
{
    btnOpen->setEnabled(false);
    btnClose->setEnabled(true);
    pnlOn->setText(QStringLiteral("ON"));
    panelBoya(pnlOn, acikyesil);
}

void Tanaekranform::comPortClose()
{
    btnOpen->setEnabled(true);
    btnClose->setEnabled(false);
    pnlOn->setText(QStringLiteral("OFF"));
    panelBoya(pnlOn, kirmizi);
    panelBoya(pnlCTS, kirmizi);
    panelBoya(pnlDSR, kirmizi);
}

void Tanaekranform::comPortRxChar()
{
    panelBoya(pnlCTS, comPort->cts() ? yesil : kirmizi);
    panelBoya(pnlDSR, comPort->dsr() ? yesil : kirmizi);

    // Every frame of the read is processed, in order. A frame whose registration shows a box
    // may let the next read arrive inside that box's loop: its frames queue up behind.
    m_cerceveKuyrugu.append(gelenveri.append(comPort->readAll()));
    if (m_cerceveIsleniyor)
        return;
    m_cerceveIsleniyor = true;
    while (!m_cerceveKuyrugu.isEmpty()) {
        const QString F = QString::fromLatin1(m_cerceveKuyrugu.takeFirst());
        memLog->setPlainText(F);
        // A failed registration shows its error and does not hold up the frames behind it.
        guarded([&] { cerceveisle(F); });
    }
    m_cerceveIsleniyor = false;
}

void Tanaekranform::cerceveisle(const QString &F)
{
    if (!F.startsWith(QLatin1Char('L')))
        return;
    sonhat = F.left(2);
    const QString numara = kirp(F.mid(13));
    static const QStringList hatlar { QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"),
        QStringLiteral("L4") };
    if (hatlar.contains(sonhat))
        RzLEDDisplay1->setText(numara);
    telkaydet(numara, 1);
}

void Tanaekranform::FormClose()
{
    if (comPort && comPort->isOpen())
        comPort->close();
}
