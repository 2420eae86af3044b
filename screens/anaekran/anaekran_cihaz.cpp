// The caller-ID link on the main screen: the port's controls and status panels, the last frame
// in the log and a ring's number on the display. The link hands every ring to the desk itself.
#include "anaekran.h"
#include "calleridlink.h"
#include "datamodule.h"
#include "errors.h"
#include "guard.h"
#include "leddisplay.h"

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

} // namespace

void Tanaekranform::FormCreate()
{
    cmbPort->addItems(SerialLink::portNames());

    comPort = new CallerIdLink(this);
    m_desk = new CallDesk(dm(), this);
    connect(comPort, &CallerIdLink::opened, this, &Tanaekranform::comPortOpen);
    connect(comPort, &CallerIdLink::closed, this, &Tanaekranform::comPortClose);
    connect(comPort, &CallerIdLink::received, this, &Tanaekranform::comPortRxChar);
    connect(comPort, &CallerIdLink::frameReceived, this, &Tanaekranform::cerceveGoster);
    // The number is on the display before the desk registers the call.
    connect(comPort, &CallerIdLink::ring, this, &Tanaekranform::zilGoster);
    connect(comPort, &CallerIdLink::ring, m_desk, [this](const CallerIdFrame &frame) {
        // A failed registration shows its error and does not hold up the frames behind it.
        guarded([&] { m_desk->zil(frame); });
    });
    connect(btnOpen, &QPushButton::clicked, this, [this] { guarded([this] { btnOpenClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { guarded([this] { btnCloseClick(); }); });

    connect(m_desk, &CallDesk::kesintiDegisti, this, &Tanaekranform::kesintiGoster);

    cagriBagla();
    siparisBagla();
    klavyeBagla();
    masaBagla();
}

void Tanaekranform::kesintiGoster()
{
    if (!m_desk->kesik()) {
        kesintiBandi->hide();
        return;
    }
    // The rings wait in the journal; the window stays usable and nothing asks to be answered.
    QString metin = QStringLiteral("Veritabanına ulaşılamıyor — %1 çağrı kaydedilmeyi bekliyor")
                        .arg(m_desk->bekleyenSayisi());
    if (m_desk->sonDeneme().isValid())
        metin += QStringLiteral(" (son deneme %1)").arg(m_desk->sonDeneme().toString(QStringLiteral("HH:mm:ss")));
    kesintiBandi->setText(metin);
    kesintiBandi->setAccessibleName(metin);
    kesintiBandi->show();
}

void Tanaekranform::btnOpenClick()
{
    const QString ad = cmbPort->currentText();
    try {
        comPort->open(ad);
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
}

void Tanaekranform::cerceveGoster(const QByteArray &raw)
{
    memLog->setPlainText(QString::fromLatin1(raw));
}

void Tanaekranform::zilGoster(const CallerIdFrame &frame)
{
    // A call being served keeps the display; the new one waits in the pending list.
    if (isDisplayLine(frame.hat) && !(m_desk->islemde() && !m_desk->aktifNumara().isEmpty()))
        RzLEDDisplay1->setText(frame.numara);
}

void Tanaekranform::FormClose()
{
    if (comPort && comPort->isOpen())
        comPort->close();
}
