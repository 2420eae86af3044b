/*
 * Shows and edits the branch table through the shared work query islemquery, which the constructor
 * binds to the name field, the navigator and the grid. FormShow reopens that query with every
 * branch and makes the name read-only without the write right. The navigator's before-action hook
 * checks the write right and refuses deleting a branch that orders still use. FormClose closes the
 * query, so the next screen that reuses islemquery starts from nothing.
 */
#include "subeler.h"

#include "adlandir.h"
#include "datamodule.h"
#include "dataset.h"
#include "dbgrid.h"
#include "dblineedit.h"
#include "dbnavigator.h"
#include "kayitkontrol.h"
#include "uiservices.h"
#include "yetki.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

Tsubeform::Tsubeform(QWidget *parent)
    : KayitFormu("Tsubeform", QStringLiteral("Şubeler Ekranı"), QSize(326, 339), Konum::Tasarimda, parent)
{
    // The branch right set here is the one FormShow reads back through yetki().
    setYetki(Yetki::sube());
    Dataset *q = &dm().islemquery;
    setKayit(q);
    RzPageControl1 = adlandir(new QTabWidget(this), "RzPageControl1");
    auto *sayfa = new QWidget(RzPageControl1);
    RzPageControl1->addTab(sayfa, QStringLiteral("ŞUBE İŞLEMLERİ"));

    suiDBEdit1 = adlandir(new DbLineEdit(q, QStringLiteral("subeadi"), sayfa), "suiDBEdit1");
    suiDBNavigator1 = adlandir(new DbNavigator(sayfa), "suiDBNavigator1");
    suiDBNavigator1->setDataset(q);
    // The navigator asks this hook before each action; false drops the action.
    suiDBNavigator1->setBeforeAction([this](DbNavigator::Action a) { return suiDBNavigator1BeforeAction(a); });
    DBAdvGrid1 = adlandir(new DbGrid(sayfa), "DBAdvGrid1");
    DBAdvGrid1->setDataset(q);
    // Column names must match the fields that select * returns; Id is shown as the branch code.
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
    // islemquery also serves other screens with their own SQL, so it is closed and cleared before
    // this statement goes in.
    q.close();
    q.clearSql();
    // The condition matches every row.
    q.addSql(QStringLiteral(" select * from subeler where id is not null "));
    q.open();
    // Without the write right the name is read-only: typing would start an edit past the checks.
    if (!yetkiVar(yetki(), true))
        suiDBEdit1->setReadOnly(true);
}

bool Tsubeform::suiDBNavigator1BeforeAction(DbNavigator::Action action)
{
    switch (action) {
    case DbNavigator::Action::Insert:
    case DbNavigator::Action::Edit:
    case DbNavigator::Action::Post:
        return yazmaKontrol();
    case DbNavigator::Action::Delete: {
        if (!yazmaKontrol())
            return false;
        // Orders name their branch: a branch in use stays.
        const Dataset &q = dm().islemquery;
        // A row still being inserted has no stored Id and an empty list has no row, so there is
        // nothing to count and the delete goes on.
        if (q.state() == Dataset::State::Insert || q.isEmpty())
            return true;
        // For example n = 3 shows "Bu şubeye bağlı 3 sipariş var; şube silinemez." and the delete
        // is refused.
        const int n = KayitKontrol::subeSiparisSayisi(q.value(QStringLiteral("Id")));
        if (n > 0) {
            ui().info(QStringLiteral("Bu şubeye bağlı %1 sipariş var; şube silinemez.").arg(n));
            return false;
        }
        return true;
    }
    // Every other action runs with no check.
    default:
        return true;
    }
}

void Tsubeform::FormClose()
{
    // A branch still being edited or inserted goes without being posted.
    dm().islemquery.close();
}
