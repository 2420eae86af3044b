/*
 * Tmusteriform edits customers through the shared work query islemquery, which is handed to the
 * KayitFormu base by setKayit. Data-aware fields, a navigator and a grid all share that query.
 * FormShow loads every customer and makes the bound fields read-only without the write right. The
 * search button rewrites the query through musteriAra with no cap, and each change on the query
 * puts the current name on the LED display. Before every navigator action,
 * suiDBNavigator1BeforeAction checks the right and asks the operator about orders on delete and
 * about shared phones on post. The print item borrows the main screen's report and afterwards
 * binds it back to musteriquery.
 */
#include "musteriler.h"

#include "adlandir.h"
#include "anaekran.h"
#include "datamodule.h"
#include "dataset.h"
#include "dbcombobox.h"
#include "dbdateedit.h"
#include "dbgrid.h"
#include "dblineedit.h"
#include "guard.h"
#include "kayitkontrol.h"
#include "leddisplay.h"
#include "musteriarama.h"
#include "report.h"
#include "reportdatasource.h"
#include "textutil.h"
#include "uiservices.h"
#include "yetki.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

Tmusteriform::Tmusteriform(Tanaekranform *anaekran)
    : KayitFormu(
        "Tmusteriform", QStringLiteral("Müşteri İşlemleri"), QSize(958, 480), Konum::Ortada, anaekran)
    , m_anaekran(anaekran)
{
    setKayit(&dm().islemquery);
    auto *duzen = new QHBoxLayout(this);
    duzen->setContentsMargins(4, 4, 4, 4);
    duzen->addWidget(kurAramaGrubu());
    duzen->addWidget(kurKayitSayfasi(), 1);

    connect(XiButton1, &QPushButton::clicked, this, [this] { guarded([this] { XiButton1Click(); }); });
    // The string the signal carries is ignored: any change refreshes the display.
    connect(&dm().islemquery, &Dataset::dataChanged, this,
        [this](const QString &) { guarded([this] { DataSource2DataChange(); }); });
    connect(
        MterileriYazdr1, &QAction::triggered, this, [this] { guarded([this] { MterileriYazdr1Click(); }); });
    // The navigator calls this before each action; a false return drops the action.
    suiDBNavigator1->setBeforeAction(
        [this](DbNavigator::Action a) { return suiDBNavigator1BeforeAction(a); });
}

QWidget *Tmusteriform::kurAramaGrubu()
{
    // The group bar with its one open group.
    auto *cubuk = new QWidget(this);
    cubuk->setFixedWidth(177);
    auto *grup = new QGroupBox(QStringLiteral("Müşteri Arama"), cubuk);
    suiedit1 = adlandir(new QLineEdit(grup), "suiedit1");
    XiButton1 = adlandir(new QPushButton(QStringLiteral("Listele"), grup), "XiButton1");
    auto *g = new QVBoxLayout(grup);
    g->addWidget(new QLabel(QStringLiteral("Müşteri Ara"), grup));
    g->addWidget(suiedit1);
    g->addWidget(XiButton1);
    auto *c = new QVBoxLayout(cubuk);
    c->setContentsMargins(0, 0, 0, 0);
    c->addWidget(grup);
    c->addStretch(1);
    return cubuk;
}

QWidget *Tmusteriform::kurKayitSayfasi()
{
    Dataset *q = &dm().islemquery;
    RzPageControl1 = adlandir(new QTabWidget(this), "RzPageControl1");
    auto *sayfa = new QWidget(RzPageControl1);
    RzPageControl1->addTab(sayfa, QStringLiteral("Müşteri İşlemleri "));

    adisoyadi = new DbLineEdit(q, QStringLiteral("adisoyadi"), sayfa);
    telefon1 = new DbLineEdit(q, QStringLiteral("telefon1"), sayfa);
    telefon2 = new DbLineEdit(q, QStringLiteral("telefon2"), sayfa);
    adres1 = new DbLineEdit(q, QStringLiteral("adres1"), sayfa);
    adres2 = new DbLineEdit(q, QStringLiteral("adres2"), sayfa);
    ilce = new DbLineEdit(q, QStringLiteral("ilce"), sayfa);
    il = new DbLineEdit(q, QStringLiteral("il"), sayfa);
    email = new DbLineEdit(q, QStringLiteral("email"), sayfa);
    vergidairesi = new DbLineEdit(q, QStringLiteral("vergidairesi"), sayfa);
    vergino = new DbLineEdit(q, QStringLiteral("vergino"), sayfa);
    cinsiyet = new DbComboBox(q, QStringLiteral("cinsiyet"), sayfa);
    // The gender list offers exactly these two values.
    cinsiyet->addItems({ QStringLiteral("ERKEK"), QStringLiteral("KADIN") });
    dogumtarihi = new DbDateEdit(q, QStringLiteral("dogumtarihi"), sayfa);
    kayittarih = new DbDateEdit(q, QStringLiteral("kayittarih"), sayfa);
    ozelnot = new DbLineEdit(q, QStringLiteral("ozelnot"), sayfa);
    RzLEDDisplay1 = adlandir(new LedDisplay(sayfa), "RzLEDDisplay1");
    RzLEDDisplay1->setFixedHeight(26);

    // Two columns of label and field; the name runs across with the display beside it.
    auto *alanlar = new QGridLayout;
    alanlar->setVerticalSpacing(3);
    // Logical column c maps to grid columns 2c for the label and 2c+1 for the field, so c = 1 puts
    // the label in column 2 and the field in column 3.
    const auto satir = [&](int r, int c, const QString &etiket, QWidget *alan) {
        alanlar->addWidget(new QLabel(etiket, sayfa), r, c * 2);
        alanlar->addWidget(alan, r, c * 2 + 1);
    };
    satir(0, 0, QStringLiteral("Adı Soyadı"), adisoyadi);
    // The display takes row 0's right half, where a second label and field would otherwise go.
    alanlar->addWidget(RzLEDDisplay1, 0, 2, 1, 2);
    satir(1, 0, QStringLiteral("Telefon 1"), telefon1);
    satir(1, 1, QStringLiteral("Telefon 2"), telefon2);
    satir(2, 0, QStringLiteral("Adres 1"), adres1);
    satir(2, 1, QStringLiteral("Adres 2"), adres2);
    satir(3, 0, QStringLiteral("İlçe"), ilce);
    satir(3, 1, QStringLiteral("İl"), il);
    satir(4, 0, QStringLiteral("E-Mail Adresi"), email);
    satir(4, 1, QStringLiteral("Cinsiyet"), cinsiyet);
    satir(5, 0, QStringLiteral("Vergi Dairesi"), vergidairesi);
    satir(5, 1, QStringLiteral("Vergi Numarası"), vergino);
    satir(6, 0, QStringLiteral("Doğum Tarihi"), dogumtarihi);
    satir(6, 1, QStringLiteral("Kayıt Tarihi"), kayittarih);
    alanlar->addWidget(new QLabel(QStringLiteral("Özel Not"), sayfa), 7, 0);
    // The note field spans columns 1 to 3, the full width next to its label.
    alanlar->addWidget(ozelnot, 7, 1, 1, 3);
    // Only the two field columns stretch; the label columns keep their natural width.
    alanlar->setColumnStretch(1, 1);
    alanlar->setColumnStretch(3, 1);

    suiDBNavigator1 = adlandir(new DbNavigator(sayfa), "suiDBNavigator1");
    suiDBNavigator1->setDataset(q);

    DBAdvGrid1 = adlandir(new DbGrid(sayfa), "DBAdvGrid1");
    DBAdvGrid1->setDataset(q);
    DBAdvGrid1->setColumns({
        { QStringLiteral("Id"), QStringLiteral("M.No"), 69 },
        { QStringLiteral("adisoyadi"), QStringLiteral("Adı Soyadı"), 167 },
        { QStringLiteral("telefon1"), QStringLiteral("Telefon"), 76 },
        { QStringLiteral("adres1"), QStringLiteral("Adres"), 120 },
        { QStringLiteral("ilce"), QStringLiteral("İlçe"), 64 },
        { QStringLiteral("il"), QStringLiteral("İl"), 74 },
        { QStringLiteral("dogumtarihi"), QStringLiteral("Doğum Tarihi"), 87 },
    });

    // The print item sits on the list: a right click shows it, Ctrl+P runs it.
    PopupMenu1 = adlandir(new QMenu(this), "PopupMenu1");
    // The item carries the Ctrl+P shortcut as well as being listed in the context menu.
    MterileriYazdr1 = menuOgesi(
        PopupMenu1, "MterileriYazdr1", QStringLiteral("Müşterileri Yazdır"), Qt::CTRL | Qt::Key_P);
    DBAdvGrid1->setContextMenu(PopupMenu1);

    auto *duzen = new QVBoxLayout(sayfa);
    duzen->addLayout(alanlar);
    duzen->addWidget(suiDBNavigator1);
    duzen->addWidget(DBAdvGrid1, 1);
    // The tab widget is returned, not the page, so the caller lays out the whole tab control.
    return RzPageControl1;
}

void Tmusteriform::FormShow()
{
    Dataset &q = dm().islemquery;
    q.close();
    q.clearSql();
    // The query is closed and its SQL cleared before the new text goes in, then opened on every
    // customer.
    q.addSql(QStringLiteral(" select * from musteriler where id is not null "));
    q.open();
    // Without the write right the fields are read-only: typing would start an edit that leaving
    // the row stores, past the navigator's check.
    if (!yetkiVar(Yetki::musteri(), true)) {
        // findChildren covers only the data-aware widgets, so the plain search box suiedit1 stays
        // usable for a read-only operator.
        for (DbLineEdit *e : findChildren<DbLineEdit *>())
            e->setReadOnly(true);
        for (DbComboBox *c : findChildren<DbComboBox *>())
            c->setEnabled(false);
        for (DbDateEdit *d : findChildren<DbDateEdit *>())
            d->setEnabled(false);
    }
}

void Tmusteriform::XiButton1Click()
{
    // No cap is passed, so every match is listed, unlike the picker's live search.
    musteriAra(dm().islemquery, suiedit1->text());
}

void Tmusteriform::DataSource2DataChange()
{
    const Dataset &q = dm().islemquery;
    // On an empty list the display keeps whatever it showed last.
    if (q.recordCount() < 1)
        return;
    // A customer without a name leaves the previous name on the display.
    const QVariant ad = q.value(QStringLiteral("adisoyadi"));
    if (!ad.isNull())
        RzLEDDisplay1->setText(ad.toString());
}

void Tmusteriform::MterileriYazdr1Click()
{
    // The false argument asks for the report right without the write level.
    if (!yetkiKontrol(Yetki::rapor(), false))
        return;
    // The operator prints the list this screen shows: for this print frxmusteriler reads the
    // screen's list, and afterwards the main screen's customer again.
    Report &rapor = m_anaekran->frxReport1();
    // The layout is loaded from raporlar/musteriler.fr3 under the program folder each time.
    rapor.load(programklasoru() + QStringLiteral("raporlar/musteriler.fr3"));
    const QString ad = QStringLiteral("frxmusteriler");
    // Geri's destructor rebinds frxmusteriler to musteriquery when the function leaves, whether
    // show returns or throws. `ad` is declared before `geri`, so the reference still points at a
    // live string when the destructor runs.
    struct Geri {
        Report &rapor;
        const QString &ad;
        ~Geri() { rapor.setDataset(ad, std::make_shared<DatasetSource>(&dm().musteriquery)); }
    } geri { rapor, ad };
    // For this print the report reads the screen's current list, search result included.
    rapor.setDataset(ad, std::make_shared<DatasetSource>(&dm().islemquery));
    rapor.show();
}

bool Tmusteriform::suiDBNavigator1BeforeAction(DbNavigator::Action action)
{
    // Insert, edit, delete and storing need the write right of "Müşteri İşlemleri".
    switch (action) {
    case DbNavigator::Action::Insert:
    case DbNavigator::Action::Edit:
        return yetkiKontrol(Yetki::musteri(), true);
    case DbNavigator::Action::Delete:
        // && stops early: without the right, the operator is not asked about orders.
        return yetkiKontrol(Yetki::musteri(), true) && silinsinMi();
    case DbNavigator::Action::Post:
        // Without the right the phone check never runs; with it, a shared number still needs the
        // operator's yes.
        return yetkiKontrol(Yetki::musteri(), true) && telefonlarUygun();
    default:
        return true;
    }
}

bool Tmusteriform::silinsinMi()
{
    const Dataset &q = dm().islemquery;
    // A row still being inserted, or an empty list, has no stored orders to count, so the delete
    // goes ahead.
    if (q.state() == Dataset::State::Insert || q.isEmpty())
        return true;
    // The current row's Id is counted against orders; zero orders deletes without a question.
    const int n = KayitKontrol::musteriSiparisSayisi(q.value(QStringLiteral("Id")));
    if (n == 0)
        return true;
    return ui().yesNo(QStringLiteral("Bu müşterinin %1 siparişi var. Müşteri yine de silinsin mi?").arg(n),
        UiServices::applicationTitle());
}

bool Tmusteriform::telefonlarUygun()
{
    // Callers are found by their number: a number kept by two customers sends the next call to
    // one of them. The operator decides.
    const Dataset &q = dm().islemquery;
    // A post with no edit or insert in progress has nothing new to check.
    if (!q.isEditing())
        return true;
    // Both phone numbers go in together with the current row's Id; an empty result means neither
    // number has another owner.
    const auto sahibi = KayitKontrol::telefonSahibi(
        { q.asString(QStringLiteral("telefon1")), q.asString(QStringLiteral("telefon2")) },
        q.value(QStringLiteral("Id")));
    if (!sahibi)
        return true;
    return ui().yesNo(QStringLiteral("%1 numarası başka bir müşteriye ait: %2. Yine de kaydedilsin mi?")
                          .arg(sahibi->telefon, sahibi->musteri),
        UiServices::applicationTitle());
}

void Tmusteriform::FormClose()
{
    // A record still being edited or inserted goes without being posted.
    dm().islemquery.close();
}
