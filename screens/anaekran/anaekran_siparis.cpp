// Quick order: the new caller saved as a customer, the order sheet for the current call, the
// receipt after every save or cancel of an order, and "KAYIT İPTAL".
#include "anaekran.h"
#include "datamodule.h"
#include "dbcombobox.h"
#include "dblineedit.h"
#include "dblookupcombobox.h"
#include "dbmemo.h"
#include "dbnavigator.h"
#include "errors.h"
#include "groupbox.h"
#include "guard.h"
#include "kayitformu.h"
#include "kayitkontrol.h"
#include "report.h"
#include "textutil.h"
#include "uiservices.h"

#include <QPushButton>

void Tanaekranform::siparisBagla()
{
    connect(XiButton2, &QPushButton::clicked, this, [this] { guarded([this] { XiButton2Click(); }); });
    connect(XiButton5, &QPushButton::clicked, this, [this] { guarded([this] { XiButton5Click(); }); });
    connect(m_desk, &CallDesk::fazDegisti, this, &Tanaekranform::fazGoster);
    connect(m_desk, &CallDesk::makbuzYazdir, this, &Tanaekranform::makbuzYazdir);
    suiDBNavigator1->setBeforeAction([this](DbNavigator::Action a) { return suiDBNavigator1BeforeAction(a); });
}

bool Tanaekranform::suiDBNavigator1BeforeAction(DbNavigator::Action action)
{
    Dataset &s = dm().siparislerquery;
    if (!s.isEditing())
        return true;
    if (action == DbNavigator::Action::Cancel)
        return ui().yesNo(KayitFormu::kaydedilmemisSorusu(), UiServices::applicationTitle());
    if (action != DbNavigator::Action::Post)
        return true;
    const auto eksik = KayitKontrol::siparisEksigi(s);
    if (!eksik)
        return true;
    // Everything typed stays; the cursor goes where the order is incomplete.
    ui().info(eksik->mesaj);
    const QMap<QString, QWidget *> alanlar { { QStringLiteral("sube"), suiDBLookupComboBox1 },
        { QStringLiteral("tutar"), suiDBEdit7 }, { QStringLiteral("aciklama"), suiDBMemo1 },
        { QStringLiteral("durum"), suiDBComboBox2 } };
    if (QWidget *w = alanlar.value(eksik->alan))
        w->setFocus(Qt::OtherFocusReason);
    return false;
}

void Tanaekranform::fazGoster(CallDesk::Faz faz)
{
    // Each phase sets the page from scratch: nothing of the previous call's state rides along.
    numarayiGoster();
    switch (faz) {
    case CallDesk::Faz::Bos:
        RzGroupBox2->setEditable(false);
        XiButton2->setVisible(false);
        RzGroupBox3->setEditable(false);
        RzGroupBox1->setEditable(true);
        RzGroupBox2->setVisible(false);
        RzGroupBox3->setVisible(false);
        RzGroupBox4->setVisible(false);
        break;
    case CallDesk::Faz::YeniMusteri:
        RzGroupBox2->setVisible(true);
        RzGroupBox2->setEditable(true);
        XiButton2->setVisible(true);
        break;
    case CallDesk::Faz::Siparis:
        // A known caller's record is shown, not typed in; a new caller's was just saved.
        RzGroupBox2->setEditable(false);
        if (RzGroupBox2->isHidden())
            XiButton2->setVisible(false);
        RzGroupBox2->setVisible(true);
        RzGroupBox3->setVisible(true);
        RzGroupBox4->setVisible(true);
        RzGroupBox1->setEditable(false);
        RzGroupBox3->setEditable(true);
        break;
    }
}

void Tanaekranform::XiButton2Click()
{
    // Tested as typed, not trimmed: a name of spaces passes.
    if (suiDBEdit1->text().isEmpty() || suiDBEdit2->text().isEmpty() || suiDBEdit4->text().isEmpty()) {
        ui().info(QStringLiteral("Lütfen Müşteri Bilgilerinizi Kaydediniz"));
        return;
    }
    if (m_desk->musteriyiKaydet())
        ui().info(QStringLiteral("Müşteri Başarı ile kaydedildi. Şimdi Sipariş Oluşturabilirsiniz"));
    else
        ui().info(QStringLiteral("Bu numara az önce başka bir masada kaydedildi; sipariş o müşteriye alınacak."));
    RzGroupBox2->setEditable(false);
    m_desk->siparisbaslat();
}

void Tanaekranform::makbuzYazdir()
{
    try {
        Report &rapor = frxReport1();
        rapor.load(programklasoru() + QStringLiteral("raporlar/siparismakbuzu.fr3"));
        rapor.show();
    } catch (const AppError &) {
        // No receipt and no message: the order is stored (or dropped) all the same, and the
        // desk must still come back for the next call.
    }
}

void Tanaekranform::XiButton5Click()
{
    m_desk->kayitIptal();
}
