#include "subeler.h"

#include "adlandir.h"
#include "datamodule.h"
#include "dataset.h"
#include "dbgrid.h"
#include "dblineedit.h"
#include "dbnavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

Tsubeform::Tsubeform(QWidget *parent)
    : KayitFormu("Tsubeform", QStringLiteral("Şubeler Ekranı"), QSize(326, 339), Konum::Tasarimda, parent)
{
    Dataset *q = &dm().islemquery;
    RzPageControl1 = adlandir(new QTabWidget(this), "RzPageControl1");
    auto *sayfa = new QWidget(RzPageControl1);
    RzPageControl1->addTab(sayfa, QStringLiteral("ŞUBE İŞLEMLERİ"));

    suiDBEdit1 = adlandir(new DbLineEdit(q, QStringLiteral("subeadi"), sayfa), "suiDBEdit1");
    suiDBNavigator1 = adlandir(new DbNavigator(sayfa), "suiDBNavigator1");
    suiDBNavigator1->setDataset(q);
    DBAdvGrid1 = adlandir(new DbGrid(sayfa), "DBAdvGrid1");
    DBAdvGrid1->setDataset(q);
    DBAdvGrid1->setColumns({
        { QStringLiteral("Id"), QStringLiteral("Sube Kodu"), 71 },
        { QStringLiteral("subeadi"), QStringLiteral("Şube Adı"), 184 },
    });

    auto *ad = new QHBoxLayout;
    ad->addWidget(new QLabel(QStringLiteral("Şube Adı"), sayfa));
    ad->addWidget(suiDBEdit1, 1);
    auto *s = new QVBoxLayout(sayfa);
    s->addLayout(ad);
    s->addWidget(suiDBNavigator1);
    s->addWidget(DBAdvGrid1, 1);
    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(4, 4, 4, 4);
    duzen->addWidget(RzPageControl1);
}

void Tsubeform::FormShow()
{
    Dataset &q = dm().islemquery;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral(" select * from subeler where id is not null "));
    q.open();
}

void Tsubeform::FormClose()
{
    // A branch still being edited or inserted goes without being posted.
    dm().islemquery.close();
}
