// The desk by keyboard: where the cursor goes in each phase, F2 and Ctrl+S, a double click on a
// call; and a ring that must not be missed while another window is in front.
#include "anaekran.h"
#include "calleridlink.h"
#include "datamodule.h"
#include "dbgrid.h"
#include "dblineedit.h"
#include "dbmemo.h"
#include "dbnavigator.h"
#include "groupbox.h"
#include "guard.h"
#include "ozetsorgu.h"
#include "ringnotice.h"
#include "uiservices.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QTabWidget>

void Tanaekranform::klavyeBagla()
{
    for (const QKeySequence &tus : { QKeySequence(Qt::Key_F2), QKeySequence(QKeySequence::Save) }) {
        auto *kisayol = new QShortcut(tus, this);
        connect(kisayol, &QShortcut::activated, this, [this] { guarded([this] { kaydetTusu(); }); });
    }
    // A double click on a waiting call is "İŞLEM YAP" for it.
    connect(DBAdvGrid1, &DbGrid::rowActivated, this, [this] {
        numarayiGoster();
        guarded([this] { XiButton1Click(); });
    });
    connect(m_desk, &CallDesk::fazDegisti, this, &Tanaekranform::odakGoster);
    connect(comPort, &CallerIdLink::ring, this, &Tanaekranform::zilDuyur);
}

void Tanaekranform::odakGoster(CallDesk::Faz faz)
{
    // Set also while another window is in front: the cursor waits there, nothing is activated.
    if (faz == CallDesk::Faz::YeniMusteri) {
        suiDBEdit1->setFocus(Qt::OtherFocusReason);
    } else if (faz == CallDesk::Faz::Siparis) {
        // The product field above the text is part of the order text.
        QWidget *odak = focusWidget();
        if (!odak || !RzGroupBox4->isAncestorOf(odak))
            suiDBMemo1->setFocus(Qt::OtherFocusReason);
    }
}

void Tanaekranform::kaydetTusu()
{
    if (RzGroupBox3->isVisible() && dm().siparislerquery.isEditing())
        suiDBNavigator1->trigger(DbNavigator::Action::Post);
    else if (m_desk->faz() == CallDesk::Faz::YeniMusteri && XiButton2->isVisible())
        XiButton2Click();
}

void Tanaekranform::cagriyiAc(int cagriId)
{
    if (m_desk->islemde() || dm().siparislerquery.isEditing()) {
        ui().info(QStringLiteral("Şu anda başka bir çağrı işleniyor. Önce onu bitiriniz."));
        return;
    }
    AdvOfficePager1->setCurrentWidget(AdvOfficePage2);
    m_desk->cagriyiAc(cagriId);
}

void Tanaekranform::zilDuyur(const CallerIdFrame &frame)
{
    const QString saat = (frame.zaman.isValid() ? frame.zaman : QDateTime::currentDateTime()).toString(QStringLiteral("HH:mm"));
    QStringList parcalar { frame.hat, frame.numara.isEmpty() ? QStringLiteral("numara yok") : frame.numara };
    lblSonCagri->setText(QStringLiteral("Son çağrı: %1").arg((parcalar + QStringList { saat }).join(QStringLiteral(" · "))));

    QWidget *onde = QApplication::activeModalWidget();
    if (!onde)
        onde = QApplication::activeWindow();
    if (onde && onde != this && !frame.numara.isEmpty() && !m_desk->kesik()) {
        // Only a window in front gets the notice: the caller's name is read for it alone.
        try {
            QSqlQuery q = ozetSorgu(dm().connection(),
                QStringLiteral("select adisoyadi from musteriler where telefon1 = ? or telefon2 = ? order by Id limit 1"),
                { frame.numara, frame.numara });
            if (q.next() && !q.value(0).toString().trimmed().isEmpty())
                parcalar << q.value(0).toString().trimmed();
        } catch (const AppError &) {
            // The number alone still tells the operator that the phone rang.
        }
    }
    RingNotice::announce(this, parcalar.join(QStringLiteral(" · ")), m_zilSesi);
}
