/*
 * Lists and filters the incoming calls on the shared call-detail dataset and hands a chosen one
 * back to whoever opened the window. The constructor builds a grid, a hidden id field and a filter
 * bar, and wires the buttons and popup actions through guarded. FormShow fills the list from
 * mustericagrilari, newest first, and sets both dates to today. "Listele" rebuilds the SQL from
 * cagrilar, joined with its customer and branch, under the chosen filters. Printing, deleting and
 * choosing a row all read the dataset's current record.
 */
#include "gelencagri.h"

#include "adlandir.h"
#include "clock.h"
#include "datamodule.h"
#include "dataset.h"
#include "dateedit.h"
#include "dbgrid.h"
#include "dblineedit.h"
#include "guard.h"
#include "radiogroup.h"
#include "report.h"
#include "textutil.h"
#include "uiservices.h"
#include "yetki.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The report object belongs to the caller and is kept by reference, so it must outlive this
// window; printing loads a template into that same object.
Tgelencagriform::Tgelencagriform(Report &rapor, QWidget *parent)
    : KayitFormu(
        "Tgelencagriform", QStringLiteral("GELEN ÇAĞRI İŞLEMLERİ"), QSize(967, 500), Konum::Ortada, parent)
    , m_rapor(rapor)
{
    setYetki(Yetki::cagri());
    // The grid, the hidden id field and row activation all work on this one dataset from dm(), so
    // whichever record is current there is the call they act on.
    Dataset *liste = &dm().gelencagridetayquery;
    RzPageControl1 = adlandir(new QTabWidget(this), "RzPageControl1");
    auto *sayfa = new QWidget(RzPageControl1);
    RzPageControl1->addTab(sayfa, QStringLiteral("GELEN TÜM ÇAĞRILAR"));

    DBAdvGrid1 = adlandir(new DbGrid(sayfa), "DBAdvGrid1");
    DBAdvGrid1->setDataset(liste);
    DBAdvGrid1->setColumns({
        { QStringLiteral("Id"), QStringLiteral("ÇAĞRI NO"), 64 },
        { QStringLiteral("adisoyadi"), QStringLiteral("Adı Soyadı"), 197 },
        { QStringLiteral("telefon"), QStringLiteral("Telefon"), 126 },
        { QStringLiteral("tarih"), QStringLiteral("Tarih"), 64 },
        { QStringLiteral("saat"), QStringLiteral("Saat"), 56 },
        { QStringLiteral("islemdurumu"), QStringLiteral("İşlem Durumu"), 88 },
        { QStringLiteral("hat"), QStringLiteral("Hat"), 37 },
        { QStringLiteral("subeadi"), QStringLiteral("Şube Adı"), 111 },
    });
    // Hidden, but Sil1Click reads the current call's number from its text. With no record the text
    // does not parse, and nothing is deleted.
    DBEdit1 = adlandir(new DbLineEdit(liste, QStringLiteral("id"), sayfa), "DBEdit1");
    DBEdit1->setVisible(false);

    // The list's popup menu; its shortcuts act while the list has the focus.
    PopupMenu1 = adlandir(new QMenu(this), "PopupMenu1");
    Yazdr1 = menuOgesi(PopupMenu1, "Yazdr1", QStringLiteral("Yazdır"), Qt::CTRL | Qt::Key_P);
    Sil1 = menuOgesi(PopupMenu1, "Sil1", QStringLiteral("Sil"), Qt::CTRL | Qt::Key_D);
    DBAdvGrid1->setContextMenu(PopupMenu1);

    auto *s = new QVBoxLayout(sayfa);
    s->setContentsMargins(2, 2, 2, 2);
    s->addWidget(kurListeleme());
    s->addWidget(DBAdvGrid1, 1);
    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(4, 4, 4, 4);
    duzen->addWidget(RzPageControl1);

    connect(XiButton1, &QPushButton::clicked, this, [this] { guarded([this] { XiButton1Click(); }); });
    connect(Yazdr1, &QAction::triggered, this, [this] { guarded([this] { Yazdr1Click(); }); });
    connect(Sil1, &QAction::triggered, this, [this] { guarded([this] { Sil1Click(); }); });
    // A row whose id reads as 0 or less, such as an empty list, neither emits nor closes.
    // Otherwise the id goes out through cagriSecildi before accept(), so a slot connected before
    // exec sees it while the window is still open.
    connect(DBAdvGrid1, &DbGrid::rowActivated, this, [this] {
        const int cagri = dm().gelencagridetayquery.value(QStringLiteral("id")).toInt();
        if (cagri <= 0)
            return;
        Q_EMIT cagriSecildi(cagri);
        accept();
    });
}

QWidget *Tgelencagriform::kurListeleme()
{
    RzGroupBox1 = adlandir(new QGroupBox(QStringLiteral("Listeleme")), "RzGroupBox1");
    // 59 pixels in the design; Qt's group titles need a little more to show the radio buttons whole.
    RzGroupBox1->setMinimumHeight(59);
    RadioGroup1 = adlandir(
        new RadioGroup(QStringLiteral("Liste Türleri"),
            { QStringLiteral("Tüm Çağrılar"), QStringLiteral("Müşteriler"), QStringLiteral("Tanımsızlar") },
            3, RzGroupBox1),
        "RadioGroup1");
    RadioGroup2 = adlandir(new RadioGroup(QStringLiteral("Çağrı Türleri"),
                               { QStringLiteral("TÜMÜ"), QStringLiteral("CEVAPLANDI"),
                                   QStringLiteral("CEVAPSIZ"), QStringLiteral("İPTAL") },
                               4, RzGroupBox1),
        "RadioGroup2");
    RadioGroup1->setItemIndex(0);
    RadioGroup2->setItemIndex(0);
    RzDateTimeEdit1 = adlandir(new DateEdit(RzGroupBox1), "RzDateTimeEdit1");
    RzDateTimeEdit2 = adlandir(new DateEdit(RzGroupBox1), "RzDateTimeEdit2");
    // Each date box is at least as wide as a ten-character date text plus 50 pixels.
    for (DateEdit *e : { RzDateTimeEdit1, RzDateTimeEdit2 })
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 50);
    RzComboBox1 = adlandir(new QComboBox(RzGroupBox1), "RzComboBox1");
    RzComboBox1->addItems({ QStringLiteral("TARİHSİZ"), QStringLiteral("TARİHLİ") });
    XiButton1 = adlandir(new QPushButton(QStringLiteral("Listele"), RzGroupBox1), "XiButton1");

    auto *l = new QHBoxLayout(RzGroupBox1);
    l->setContentsMargins(4, 2, 4, 4);
    l->addWidget(RadioGroup1);
    l->addWidget(RadioGroup2);
    l->addWidget(RzDateTimeEdit1);
    l->addWidget(RzDateTimeEdit2);
    l->addWidget(RzComboBox1);
    l->addWidget(XiButton1);
    return RzGroupBox1;
}

void Tgelencagriform::FormShow()
{
    // This query reads mustericagrilari, while "Listele" reads the joined tables. Both must yield
    // the grid's field names for the columns to fill.
    Dataset &q = dm().gelencagridetayquery;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral(" select * from mustericagrilari where id is not null"));
    q.addSql(QStringLiteral(" order by id desc"));
    q.open();

    RzDateTimeEdit1->setDate(Clock::today());
    RzDateTimeEdit2->setDate(Clock::today());
}

void Tgelencagriform::XiButton1Click()
{
    Dataset &q = dm().gelencagridetayquery;
    q.close();
    q.clearSql();
    // The aliases give the field names the grid, DBEdit1 ("id") and row activation expect. The
    // final "order by id" also sorts on this alias.
    q.addSql(
        QStringLiteral(" select c.Id AS id,m.adisoyadi AS adisoyadi,c.telefon AS telefon,c.tarih AS tarih,"
                       "c.saat AS saat,c.islemdurumu AS islemdurumu,c.hat AS hat,s.subeadi AS subeadi "));
    q.addSql(QStringLiteral(" from ((cagrilar c left join musteriler m on((m.Id = c.musterino))) left join "
                            "subeler s on((c.sube = s.Id)))"));
    q.addSql(QStringLiteral(" where c.id is not null"));

    // "Müşteriler" keeps the calls that belong to a customer, as "Tanımsızlar" keeps the others.
    const QString tur = RadioGroup1->selected();
    // The filter compares the selected label's text. "Tüm Çağrılar" matches neither branch and
    // adds no condition, and a renamed label would silently stop filtering.
    if (tur == QStringLiteral("Müşteriler"))
        q.addSql(QStringLiteral(" and musterino<>0"));
    else if (tur == QStringLiteral("Tanımsızlar"))
        q.addSql(QStringLiteral(" and musterino=0"));

    const QString durum = RadioGroup2->selected();
    // "TÜMÜ" matches no branch, so every status is listed.
    if (durum == QStringLiteral("CEVAPLANDI"))
        q.addSql(QStringLiteral(" and islemdurumu=\"CEVAPLANDI\""));
    else if (durum == QStringLiteral("CEVAPSIZ"))
        q.addSql(QStringLiteral(" and islemdurumu=\"CEVAPSIZ\""));
    else if (durum == QStringLiteral("İPTAL"))
        q.addSql(QStringLiteral(" and islemdurumu=\"İPTAL\""));

    // The bounds are the program's own text of two parsed dates; a text that is no date fails
    // here and the list stays closed.
    if (RzComboBox1->currentText() == QStringLiteral("TARİHLİ")) {
        // Both bounds are inclusive. A first date later than the second yields no rows. A range
        // with no calls makes min and max null, so the key condition also yields no rows.
        const QString ilk = TarihSet(kisaTarihCevir(RzDateTimeEdit1->text()));
        const QString son = TarihSet(kisaTarihCevir(RzDateTimeEdit2->text()));
        const QString aralik = QStringLiteral("tarih between \"") + ilk + QStringLiteral("\" and \"") + son
            + QStringLiteral("\"");
        q.addSql(QStringLiteral(" and  ") + aralik);
        // The newest-first list walks the keys down from the newest call; the smallest and the
        // largest key of the range (read through the date index) keep it from walking through
        // every later call to reach a month long past. Every call of the range lies between them.
        q.addSql(QStringLiteral(" and c.Id between (select min(Id) from cagrilar where ") + aralik
            + QStringLiteral(") and (select max(Id) from cagrilar where ") + aralik + QStringLiteral(")"));
    }

    q.addSql(QStringLiteral(" order by id desc"));
    q.open();
}

void Tgelencagriform::Yazdr1Click()
{
    // The report permission is checked before any template is loaded. Without it the menu item
    // does nothing more.
    if (!yetkiKontrol(Yetki::rapor(), false))
        return;
    // The template reads frxgelencagrilar: this list with its filter and order.
    Report &rapor = m_rapor;
    rapor.load(programklasoru() + QStringLiteral("raporlar/gelencagrilar.fr3"));
    rapor.show();
}

void Tgelencagriform::Sil1Click()
{
    // The write check comes first, so a user without write access is not asked to confirm
    // anything.
    if (!yazmaKontrol())
        return;
    // An empty list has no call to delete: nothing to ask and no statement to send.
    bool sayi = false;
    const int cagrino = DBEdit1->text().toInt(&sayi);
    if (!sayi || dm().gelencagridetayquery.recordCount() == 0)
        return;

    // The delete uses the parsed number, never raw text, so the statement only ever holds digits.
    if (ui().yesNo(
            QStringLiteral("Bu çağrıyı silmek istediğinize emin misiniz? "), QStringLiteral("Çağrı Silme"))) {
        Dataset &islem = dm().islemquery;
        islem.close();
        islem.clearSql();
        islem.addSql(QStringLiteral("delete from cagrilar where id=") + QString::number(cagrino));
        islem.execute();
    }
    // The list is re-read whether or not the user confirmed. After a delete, the removed row
    // leaves the grid.
    dm().gelencagridetayquery.refresh();
}

void Tgelencagriform::FormClose()
{
    // Closes the shared statement dataset that Sil1Click used for the delete.
    dm().islemquery.close();
}
