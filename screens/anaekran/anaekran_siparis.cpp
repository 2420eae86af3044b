// Quick order: the new caller saved as a customer, the order sheet for the current call, the
// receipt after every save or cancel of an order, and "KAYIT İPTAL".
#include "anaekran.h"
#include "clock.h"
#include "datamodule.h"
#include "dataset.h"
#include "dblineedit.h"
#include "errors.h"
#include "groupbox.h"
#include "guard.h"
#include "report.h"
#include "textutil.h"
#include "uiservices.h"

#include <QPointer>
#include <QPushButton>

void Tanaekranform::siparisBagla()
{
    connect(XiButton2, &QPushButton::clicked, this, [this] { guarded([this] { XiButton2Click(); }); });
    connect(XiButton5, &QPushButton::clicked, this, [this] { guarded([this] { XiButton5Click(); }); });

    // Saving or cancelling an order anywhere (here or on the orders screen) finishes it here.
    QPointer<Tanaekranform> self(this);
    dm().setSiparisBitir([self] {
        if (self)
            self->siparisbitir();
    });
}

void Tanaekranform::siparisbaslat()
{
    RzGroupBox2->setVisible(true);
    RzGroupBox3->setVisible(true);
    RzGroupBox4->setVisible(true);
    RzGroupBox1->setEditable(false);

    Dataset &subeler = dm().subelerquery;
    subeler.close();
    subeler.clearSql();
    subeler.addSql(QStringLiteral(" select * from subeler where id is not null"));
    subeler.open();

    RzGroupBox3->setEditable(true);

    const QVariant musterino = dm().musteriquery.value(QStringLiteral("id"));
    Dataset &siparisler = dm().siparislerquery;
    siparisler.close();
    siparisler.clearSql();
    siparisler.addSql(QStringLiteral(" select * from siparisler where id is not null"));
    siparisler.addSql(QStringLiteral(" and musterino= :mno"));
    siparisler.setParam(QStringLiteral("mno"), musterino);
    siparisler.addSql(QStringLiteral(" order by id desc"));
    siparisler.open();

    siparisler.insert();
    siparisler.setValue(QStringLiteral("musterino"), musterino);
    siparisler.setValue(QStringLiteral("tarih"), TarihSet(Clock::today()));
    siparisler.setValue(QStringLiteral("saat"), uzunSaat(Clock::time()));
    siparisler.setValue(QStringLiteral("cagrino"), QString::number(aktifcagri));

    // The call counts as answered from now on, before the order is saved.
    cagriguncelle(QStringLiteral("CEVAPLANDI"));
}

void Tanaekranform::XiButton2Click()
{
    // Tested as typed, not trimmed: a name of spaces passes.
    if (suiDBEdit1->text().isEmpty() || suiDBEdit2->text().isEmpty() || suiDBEdit4->text().isEmpty()) {
        ui().info(QStringLiteral("Lütfen Müşteri Bilgilerinizi Kaydediniz"));
        return;
    }
    dm().musteriquery.post();
    ui().info(QStringLiteral("Müşteri Başarı ile kaydedildi. Şimdi Sipariş Oluşturabilirsiniz"));
    RzGroupBox2->setEditable(false);
    siparisbaslat();
}

void Tanaekranform::siparisbitir()
{
    if (m_siparisbitirKapali)
        return;
    // Also when another screen's save or cancel finished the order: calls that ring while the
    // receipt is up wait in the pending list until the page is reset below.
    islemde = true;
    try {
        Dataset &musteri = dm().musteriquery;
        if (!musteri.isOpen())
            throw DbError(QStringLiteral("musteriquery: Cannot perform this operation on a closed dataset"));
        Dataset &detay = dm().siparisdetayquery;
        detay.close();
        detay.clearSql();
        detay.addSql(QStringLiteral(" select * from siparisdetay where id is not null"));
        detay.addSql(QStringLiteral(" and musterino= :mno"));
        detay.setParam(QStringLiteral("mno"), musteri.value(QStringLiteral("id")));
        detay.addSql(QStringLiteral(" order by id desc"));
        detay.open();

        Report &rapor = frxReport1();
        rapor.load(programklasoru() + QStringLiteral("raporlar/siparismakbuzu.fr3"));
        rapor.show();
    } catch (const AppError &) {
        // No receipt and no message: the order is stored (or dropped) all the same, and the
        // page must still come back for the next call.
    }
    beklemeyeDon();
}

void Tanaekranform::XiButton5Click()
{
    cagriguncelle(QStringLiteral("İPTAL"));

    // The record is cancelled, so are its unsaved customer and order. Dropping the order is no
    // finished order: no receipt.
    dm().musteriquery.cancel();
    m_siparisbitirKapali = true;
    try {
        dm().siparislerquery.cancel();
    } catch (...) {
        m_siparisbitirKapali = false;
        throw;
    }
    m_siparisbitirKapali = false;

    beklemeyeDon();
}

void Tanaekranform::beklemeyeDon()
{
    RzGroupBox3->setEditable(false);
    RzGroupBox1->setEditable(true);
    islemde = false;
    gelencagrirefresh();
    RzGroupBox2->setVisible(false);
    RzGroupBox3->setVisible(false);
    RzGroupBox4->setVisible(false);
}
