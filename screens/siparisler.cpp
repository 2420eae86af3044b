/*
 * Shows the orders screen: a grid over the shared siparisdetayquery, filtered by state, payment
 * type, branch, date range and customer text, with a count and total under it, and a floating
 * panel that edits one order of siparislerquery. The filters are rebuilt into the list's SQL on
 * each Listele or Enter, and each reset of that dataset refreshes the total label. Editing borrows
 * the order dataset from the main screen: SipariiDzenle1Click keeps its after-post and
 * after-cancel hooks and installs its own, and duzenlemeBitti hands them back. FormClose runs
 * once, through done or the destructor, kept single by m_kapandi.
 */
#include "siparisler.h"

#include "adlandir.h"
#include "anaekran.h"
#include "clock.h"
#include "datamodule.h"
#include "dataset.h"
#include "dateedit.h"
#include "dbcombobox.h"
#include "dbdateedit.h"
#include "dbgrid.h"
#include "dblineedit.h"
#include "dblookupcombobox.h"
#include "dbmemo.h"
#include "dbnavigator.h"
#include "errors.h"
#include "groupbox.h"
#include "guard.h"
#include "listetoplami.h"
#include "ozetsorgu.h"
#include "kayitformu.h"
#include "kayitkontrol.h"
#include "report.h"
#include "textutil.h"
#include "uiservices.h"
#include "yetki.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

// The unfiltered list query shared by tumSiparisler and makbuz; makbuz appends " and id= :id"
// right after it, so the text has to end on a complete condition.
const QString &tumSiparislerSatiri()
{
    static const QString s = QStringLiteral(" select * from siparisdetay where id is not null");
    return s;
}

// Creates a named combo filled with items and its first item selected; an empty list, as the
// branch filter has before FormShow, leaves it with index -1.
QComboBox *listeKutusu(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = adlandir(new QComboBox(parent), name);
    c->addItems(items);
    // The filters share one row of the window: the lists do not grow to their longest item.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(6);
    c->setCurrentIndex(items.isEmpty() ? -1 : 0);
    return c;
}

} // namespace

Tsiparisform::Tsiparisform(Tanaekranform &ana, QWidget *parent)
    : QDialog(parent)
    , m_ana(ana)
{
    adlandir(this, "Tsiparisform");
    setWindowTitle(QStringLiteral("Siparişler Ekranı"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(1120, 560);
    kur();

    // The Listele button and Enter in the search box run the same filter rebuild, both through
    // guarded like every other handler of this screen.
    connect(XiButton4, &QPushButton::clicked, this, [this] { guarded([this] { XiButton4Click(); }); });
    connect(suiedit1, &QLineEdit::returnPressed, this, [this] { guarded([this] { XiButton4Click(); }); });
    // Each reset of the list dataset refreshes the count and total, whichever path reopened it:
    // the first show, a filter, a print or the return from the panel.
    connect(&dm().siparisdetayquery, &Dataset::reset, this, &Tsiparisform::toplamGuncelle);
    connect(SipariiYazdr1, &QAction::triggered, this, [this] { guarded([this] { SipariiYazdr1Click(); }); });
    connect(
        SipariiDzenle1, &QAction::triggered, this, [this] { guarded([this] { SipariiDzenle1Click(); }); });
    // The navigator asks this screen before acting; a false return from
    // suiDBNavigator1BeforeAction keeps the edit as it is.
    suiDBNavigator1->setBeforeAction([this](DbNavigator::Action a) { return suiDBNavigator1BeforeAction(a); });
    connect(suiDBNavigator1, &DbNavigator::actionDone, this,
        [this] { guarded([this] { suiDBNavigator1Click(); }); });

    // FormKeyPress: Esc closes the screen from any control (the form sees every key first).
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Window context makes Esc work while any child of the dialog has focus; reject then asks
    // about an unsaved panel edit.
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, &QDialog::reject);
}

Tsiparisform::~Tsiparisform()
{
    // A dialog already ended through done has run FormClose; m_kapandi keeps it from running twice
    // and still runs it for a screen destroyed without closing.
    if (!m_kapandi) {
        m_kapandi = true;
        guarded([this] { FormClose(); });
    }
    // The controls let go of the shared datasets before they go.
    paneliBagla(nullptr);
    // The branch lookup lets go of subelerquery as well as its bound field, since that dataset
    // outlives this screen.
    sube->setLookup(nullptr, QString(), QString());
    DBAdvGrid3->setDataset(nullptr);
}

void Tsiparisform::kur()
{
    // One tab page, top to bottom: the filter row, the customer search, the grid taking all spare
    // height, and the total label; the editing panel is built last because it sits on the page
    // outside this layout.
    auto *pager = adlandir(new QTabWidget(this), "AdvOfficePager1");
    auto *sayfa = adlandir(new QWidget(pager), "AdvOfficePage1");
    pager->addTab(sayfa, QStringLiteral("Sipariş İşlemleri"));

    DBAdvGrid3 = adlandir(new DbGrid(sayfa), "DBAdvGrid3");
    DBAdvGrid3->setDataset(&dm().siparisdetayquery);
    // Each column gives the dataset field, its heading and a width in pixels.
    DBAdvGrid3->setColumns({
        { QStringLiteral("adisoyadi"), QStringLiteral("Adı Soyad"), 98 },
        { QStringLiteral("telefon1"), QStringLiteral("Telefon"), 78 },
        { QStringLiteral("adres1"), QStringLiteral("Adres"), 81 },
        { QStringLiteral("aciklama"), QStringLiteral("Açıklama"), 126 },
        { QStringLiteral("odemeturu"), QStringLiteral("Ödeme Türü"), 84 },
        { QStringLiteral("tarih"), QStringLiteral("İşlem Tarihi"), 64 },
        { QStringLiteral("teslimtarihi"), QStringLiteral("Teslim tarihi"), 82 },
        { QStringLiteral("teslimsaati"), QStringLiteral("Saati"), 102 },
        { QStringLiteral("subeadi"), QStringLiteral("Şube Adı"), 97 },
        { QStringLiteral("durum"), QStringLiteral("Durum"), 81 },
    });

    PopupMenu1 = adlandir(new QMenu(this), "PopupMenu1");
    SipariiYazdr1 = PopupMenu1->addAction(QStringLiteral("Siparişi Yazdır"));
    SipariiYazdr1->setObjectName(QStringLiteral("SipariiYazdr1"));
    SipariiYazdr1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    SipariiDzenle1 = PopupMenu1->addAction(QStringLiteral("Siparişi Düzenle"));
    SipariiDzenle1->setObjectName(QStringLiteral("SipariiDzenle1"));
    SipariiDzenle1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // The menu's two actions both act on the grid's current row: printing its receipt and opening
    // it in the panel.
    DBAdvGrid3->setContextMenu(PopupMenu1);

    auto *sayfaDuzeni = new QVBoxLayout(sayfa);
    sayfaDuzeni->setContentsMargins(4, 4, 4, 4);
    sayfaDuzeni->addWidget(kurFiltreler());
    // Under the filters, the find by the customer's name or phone; "Listele" or Enter applies it
    // with them.
    suiedit1 = adlandir(new QLineEdit(sayfa), "suiedit1");
    suiedit1->setPlaceholderText(QStringLiteral("Müşterinin adı veya telefonu"));
    suiedit1->setClearButtonEnabled(true);
    // The box is as wide as its placeholder text plus 60 pixels, leaving room for the clear button
    // and margins.
    suiedit1->setFixedWidth(suiedit1->fontMetrics().horizontalAdvance(suiedit1->placeholderText()) + 60);
    auto *bulSatiri = new QHBoxLayout;
    bulSatiri->setContentsMargins(6, 0, 6, 0);
    bulSatiri->addWidget(new QLabel(QStringLiteral("Müşteri Ara"), sayfa));
    bulSatiri->addWidget(suiedit1);
    bulSatiri->addStretch(1);
    sayfaDuzeni->addLayout(bulSatiri);
    sayfaDuzeni->addWidget(DBAdvGrid3, 1);
    lblToplam = adlandir(new QLabel(sayfa), "lblToplam");
    lblToplam->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblToplam->setStyleSheet(QStringLiteral("font-weight: 600; padding: 4px 8px; background: #e9eef4; "
                                            "border: 1px solid #c9d2dc; border-radius: 4px;"));
    sayfaDuzeni->addWidget(lblToplam);

    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(pager);

    kurPanel(sayfa);
}

QWidget *Tsiparisform::kurFiltreler()
{
    // Created without a parent; adding it to the page layout in kur gives it one.
    RzGroupBox1 = adlandir(new GroupBox(QStringLiteral("İşlemler Menüsü")), "RzGroupBox1");
    RzGroupBox1->setFixedHeight(63);

    suiComboBox1 = listeKutusu(RzGroupBox1, "suiComboBox1",
        { QStringLiteral("BEKLEYEN SİPARİŞLER"), QStringLiteral("TESLİM EDİLENLER"),
            QStringLiteral("İPTAL EDİLENLER"), QStringLiteral("BUGÜN TESLİM") });
    suiComboBox2 = listeKutusu(RzGroupBox1, "suiComboBox2",
        { QStringLiteral("HEPSİ"), QStringLiteral("NAKİT"), QStringLiteral("KREDİ KARTI"),
            QStringLiteral("BANKA HAVALESİ"), QStringLiteral("YEMEK FİŞİ") });
    suiComboBox3 = listeKutusu(RzGroupBox1, "suiComboBox3", {}); // filled on show
    RzDateTimeEdit1 = adlandir(new DateEdit(RzGroupBox1), "RzDateTimeEdit1");
    RzDateTimeEdit2 = adlandir(new DateEdit(RzGroupBox1), "RzDateTimeEdit2");
    RzComboBox1
        = listeKutusu(RzGroupBox1, "RzComboBox1", { QStringLiteral("TARİHSİZ"), QStringLiteral("TARİHLİ") });
    RzComboBox2 = listeKutusu(
        RzGroupBox1, "RzComboBox2", { QStringLiteral("İŞLEM TARİHİ"), QStringLiteral("TESLİM TARİHİ") });
    XiButton4 = adlandir(new QPushButton(QStringLiteral("Listele"), RzGroupBox1), "XiButton4");
    // Wide enough to show a whole date and each filter's longest item.
    for (DateEdit *e : { RzDateTimeEdit1, RzDateTimeEdit2 })
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 50);
    // Each filter as wide as its longest item: the screen grows rather than cut one.
    for (QComboBox *c : { suiComboBox1, suiComboBox2, suiComboBox3, RzComboBox1, RzComboBox2 }) {
        // AdjustToContents replaces the minimum-length policy listeKutusu set, so each filter
        // sizes to its widest item; the branch filter, empty until FormShow, grows when it is
        // filled.
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        c->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // The label, the three lists, the two dates, the two date lists and the button run left to
    // right, with the stretch taking the rest of the row.
    auto *duzen = new QHBoxLayout(RzGroupBox1);
    duzen->setContentsMargins(6, 2, 6, 4);
    duzen->addWidget(new QLabel(QStringLiteral("Filtrelemeler"), RzGroupBox1));
    for (QWidget *w : { static_cast<QWidget *>(suiComboBox1), static_cast<QWidget *>(suiComboBox2),
             static_cast<QWidget *>(suiComboBox3), static_cast<QWidget *>(RzDateTimeEdit1),
             static_cast<QWidget *>(RzDateTimeEdit2), static_cast<QWidget *>(RzComboBox1),
             static_cast<QWidget *>(RzComboBox2), static_cast<QWidget *>(XiButton4) })
        duzen->addWidget(w);
    duzen->addStretch(1);
    return RzGroupBox1;
}

void Tsiparisform::kurPanel(QWidget *sayfa)
{
    // The panel floats over the list, outside the page's layout.
    AdvSmoothPanel1 = adlandir(new QFrame(sayfa), "AdvSmoothPanel1");
    AdvSmoothPanel1->setFrameShape(QFrame::StyledPanel);
    AdvSmoothPanel1->setAutoFillBackground(true);
    // A fixed spot on the page, 545 by 369 pixels at (192, 80); it does not follow the window when
    // it is resized.
    AdvSmoothPanel1->setGeometry(192, 80, 545, 369);

    auto *baslik = new QLabel(QStringLiteral("SİPARİŞ DÜZENLEME İŞLEMİ"), AdvSmoothPanel1);
    QFont f = baslik->font();
    f.setBold(true);
    baslik->setFont(f);
    baslik->setAlignment(Qt::AlignCenter);

    auto *detay = new GroupBox(QStringLiteral("Sipariş Detayı"), AdvSmoothPanel1);
    aciklama = new DbMemo(detay);
    aciklama->setObjectName(QStringLiteral("aciklama"));
    aciklama->setAccessibleName(QStringLiteral("aciklama"));
    auto *detayDuzeni = new QVBoxLayout(detay);
    detayDuzeni->addWidget(aciklama);

    auto *fis = new GroupBox(QStringLiteral("Yeni Sipariş Fişi"), AdvSmoothPanel1);
    // Gives each editor an object and accessible name equal to the field paneliBagla binds it to.
    const auto alan = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        w->setAccessibleName(QLatin1String(name));
        return w;
    };
    odemeturu = new DbComboBox(fis);
    alan(odemeturu, "odemeturu");
    odemeturu->addItems(KayitKontrol::odemeTurleri());
    sube = new DbLookupComboBox(fis);
    alan(sube, "sube");
    // The branch editor stores subelerquery's Id and shows its subeadi; SipariiDzenle1Click
    // reopens that dataset before each edit so the list is current.
    sube->setLookup(&dm().subelerquery, QStringLiteral("Id"), QStringLiteral("subeadi"));
    tutar = new DbLineEdit(fis);
    alan(tutar, "tutar");
    tutar->setAmount(true);
    durum = new DbComboBox(fis);
    alan(durum, "durum");
    durum->addItems(KayitKontrol::durumlar());
    // The state is one of its four values, picked from the list; a stored state that is none of
    // them shows no item, and storing asks for one.
    durum->setEditable(false);
    teslimtarihi = new DbDateEdit(fis);
    alan(teslimtarihi, "teslimtarihi");
    teslimsaati = new DbLineEdit(fis);
    alan(teslimsaati, "teslimsaati");
    suiDBNavigator1 = adlandir(new DbNavigator(fis), "suiDBNavigator1");
    suiDBNavigator1->setActions({ DbNavigator::Action::Post, DbNavigator::Action::Cancel });
    suiDBNavigator1->setHint(DbNavigator::Action::Post, QStringLiteral("KAYDET"));
    suiDBNavigator1->setHint(DbNavigator::Action::Cancel, QStringLiteral("İPTAL ET"));

    auto *fisDuzeni = new QGridLayout(fis);
    const struct {
        const char *etiket;
        QWidget *alan;
    } satirlar[] = { { "Ödeme Türü", odemeturu }, { "Şube", sube }, { "Tutar", tutar },
        { "İşlem Durumu", durum }, { "Teslim Tarihi", teslimtarihi }, { "Teslim Saati", teslimsaati } };
    int satir = 0;
    for (const auto &s : satirlar) {
        // The labels hold Turkish letters, hence fromUtf8; each label goes in column 0 with its
        // editor in column 1, and the navigator spans both columns on the row after the last.
        fisDuzeni->addWidget(new QLabel(QString::fromUtf8(s.etiket), fis), satir, 0);
        fisDuzeni->addWidget(s.alan, satir, 1);
        ++satir;
    }
    fisDuzeni->addWidget(suiDBNavigator1, satir, 0, 1, 2);

    auto *govde = new QHBoxLayout;
    govde->addWidget(detay, 1);
    govde->addWidget(fis, 1);
    auto *duzen = new QVBoxLayout(AdvSmoothPanel1);
    duzen->addWidget(baslik);
    duzen->addLayout(govde, 1);

    // Unbound until an order is picked, so the hidden panel holds no dataset.
    paneliBagla(nullptr);
    AdvSmoothPanel1->hide();
}

// Binds every panel editor and the navigator to its field of siparisler, or detaches them all when
// given nullptr; the destructor and duzenlemeBitti use the nullptr form.
void Tsiparisform::paneliBagla(Dataset *siparisler)
{
    aciklama->bind(siparisler, QStringLiteral("aciklama"));
    odemeturu->bind(siparisler, QStringLiteral("odemeturu"));
    sube->bind(siparisler, QStringLiteral("sube"));
    tutar->bind(siparisler, QStringLiteral("tutar"));
    durum->bind(siparisler, QStringLiteral("durum"));
    teslimtarihi->bind(siparisler, QStringLiteral("teslimtarihi"));
    teslimsaati->bind(siparisler, QStringLiteral("teslimsaati"));
    suiDBNavigator1->setDataset(siparisler);
}

void Tsiparisform::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show the program asks for runs the setup; a spontaneous show from the window
    // system and any later show skip it, so the branch filter is filled once.
    if (m_gosterildi || event->spontaneous())
        return;
    m_gosterildi = true;
    // Centred on the screen's available area: a 1120 by 560 window on a 1920 by 1040 area gets its
    // top-left corner at (400, 240).
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // Keeps the floating panel above the grid it overlaps.
    AdvSmoothPanel1->raise();
    guarded([this] { FormShow(); });
}

// Reloads every order, newest first, dropping the filters' conditions; runs after the panel's post
// or cancel.
void Tsiparisform::tumSiparisler()
{
    Dataset &q = dm().siparisdetayquery;
    q.close();
    q.clearSql();
    q.addSql(tumSiparislerSatiri());
    q.addSql(QStringLiteral(" order by id desc"));
    q.open();
}

// Opens the full list and fills the branch filter with HEPSİ followed by each branch name in the
// order islemquery returns them, then selects HEPSİ so no branch condition applies at first.
void Tsiparisform::FormShow()
{
    Dataset &q = dm().siparisdetayquery;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral(" select * from siparisdetay where id is not null "));
    q.addSql(QStringLiteral(" order by id desc"));
    q.open();

    Dataset &subeler = dm().islemquery;
    subeler.close();
    subeler.clearSql();
    subeler.addSql(QStringLiteral(" select * from subeler where id is not null "));
    subeler.open();
    suiComboBox3->addItem(QStringLiteral("HEPSİ"));
    // With no branches the filter holds HEPSİ alone.
    if (subeler.recordCount() > 0) {
        for (subeler.first(); !subeler.eof(); subeler.next())
            suiComboBox3->addItem(subeler.value(QStringLiteral("subeadi")).toString());
    }
    suiComboBox3->setCurrentIndex(0);
}

// Rebuilds the list's SQL, each filter adding an and-condition after "id is not null". For example
// BEKLEYEN SİPARİŞLER, NAKİT, branch HEPSİ and search "ali" add the waiting-state condition,
// odemeturu = :odemeturu with NAKİT and the name-or-phone condition with :ara set to %ali%, then
// order by id desc.
void Tsiparisform::XiButton4Click()
{
    Dataset &q = dm().siparisdetayquery;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral(" select * from siparisdetay where id is not null "));

    const QString durumFiltresi = suiComboBox1->currentText();
    if (durumFiltresi == QStringLiteral("BEKLEYEN SİPARİŞLER")) {
        // An order without a state, or with one that is none of the four, waits too: nothing
        // stays where no list shows it.
        q.addSql(QStringLiteral(" and (durum is null or (durum <> \"TESLİM EDİLDİ\" and durum <> \"İPTAL EDİLDİ\"))"));
    } else if (durumFiltresi == QStringLiteral("TESLİM EDİLENLER")) {
        q.addSql(QStringLiteral(" and durum = \"TESLİM EDİLDİ\""));
    } else if (durumFiltresi == QStringLiteral("İPTAL EDİLENLER")) {
        q.addSql(QStringLiteral(" and durum = \"İPTAL EDİLDİ\""));
    } else if (durumFiltresi == QStringLiteral("BUGÜN TESLİM")) {
        // Today's date as TarihSet renders it, passed as a parameter and compared with the
        // delivery date.
        q.addSql(QStringLiteral(" and teslimtarihi= :tarih"));
        q.setParam(QStringLiteral("tarih"), TarihSet(Clock::today()));
    }

    if (RzComboBox1->currentText() == QStringLiteral("TARİHLİ")) {
        // A text that is no date fails here; the list stays closed until the next reload.
        const QString ilk = TarihSet(kisaTarihCevir(RzDateTimeEdit1->text()));
        const QString son = TarihSet(kisaTarihCevir(RzDateTimeEdit2->text()));
        // The range includes both ends and applies to the entry date or to the delivery date, as
        // RzComboBox2 says; the two dates are written into the SQL text between double quotes.
        const QString acilis = RzComboBox2->currentText() == QStringLiteral("İŞLEM TARİHİ")
            ? QStringLiteral(" and  Tarih between \"")
            : QStringLiteral(" and  teslimtarihi between \"");
        q.addSql(acilis + ilk + QStringLiteral("\" and \"") + son + QStringLiteral("\""));
    }

    // The payment type and the branch name are values: a quote in a branch name stays text.
    if (suiComboBox2->currentText() != QStringLiteral("HEPSİ")) {
        q.addSql(QStringLiteral(" and odemeturu = :odemeturu"));
        q.setParam(QStringLiteral("odemeturu"), suiComboBox2->currentText().trimmed());
    }
    if (suiComboBox3->currentText() != QStringLiteral("HEPSİ")) {
        q.addSql(QStringLiteral(" and subeadi = :subeadi"));
        q.setParam(QStringLiteral("subeadi"), suiComboBox3->currentText().trimmed());
    }
    // The customer's name or phone, matched as the customer search matches it (the Turkish
    // collation folds "ışık" and "IŞIK" alike).
    const QString aranan = suiedit1->text().trimmed();
    if (!aranan.isEmpty()) {
        // One :ara value serves all three fields, so a phone fragment found in either phone column
        // matches.
        q.addSql(QStringLiteral(" and (adisoyadi like :ara or telefon1 like :ara or telefon2 like :ara)"));
        q.setParam(QStringLiteral("ara"), QString(QLatin1Char('%') + aranan + QLatin1Char('%')));
    }
    q.addSql(QStringLiteral(" order by id desc"));
    q.open();
}

// Prints the current order's receipt; without report permission, or with a closed or empty list,
// nothing happens.
void Tsiparisform::SipariiYazdr1Click()
{
    if (!yetkiKontrol(Yetki::rapor(), false))
        return;
    Dataset &q = dm().siparisdetayquery;
    if (!q.isOpen() || q.recordCount() == 0)
        return;
    // makbuz reopens the list on this one order, so afterwards the grid and total show only it
    // until the next Listele.
    makbuz(q.value(QStringLiteral("id")));
}

// Narrows siparisdetayquery to the order with this id, then loads siparismakbuzu.fr3 from the
// program folder into the main screen's report and shows it. While the panel edits, it is also the
// after-post hook, so each save prints the saved order's receipt.
void Tsiparisform::makbuz(const QVariant &id)
{
    Dataset &q = dm().siparisdetayquery;
    q.close();
    q.clearSql();
    q.addSql(tumSiparislerSatiri());
    q.addSql(QStringLiteral(" and id= :id"));
    q.setParam(QStringLiteral("id"), id);
    q.addSql(QStringLiteral(" order by id desc"));
    q.open();

    Report &rapor = m_ana.frxReport1();
    rapor.load(programklasoru() + QStringLiteral("raporlar/siparismakbuzu.fr3"));
    rapor.show();
}

void Tsiparisform::SipariiDzenle1Click()
{
    if (!yetkiKontrol(Yetki::siparis(), true))
        return;
    // The panel opens before the checks below, so it shows even when the list is empty or a
    // main-screen order blocks loading.
    AdvSmoothPanel1->setVisible(true);
    AdvSmoothPanel1->raise();

    Dataset &detay = dm().siparisdetayquery;
    if (!detay.isOpen() || detay.recordCount() == 0)
        return;
    const QString id = detay.value(QStringLiteral("id")).toString();

    // The order dataset also carries the main screen's quick order: while a call is being
    // handled there (or an unsaved order of its own waits in it), loading this order would drop
    // that one, and saving here would finish it. The panel's own unsaved edit is replaced.
    Dataset &siparisler = dm().siparislerquery;
    if (m_ana.islemde || (siparisler.isEditing() && !m_duzenlemede)) {
        ui().info(QStringLiteral("Ana ekranda süren bir sipariş işlemi var. Siparişi düzenlemek için önce o "
                                 "işlemi tamamlayınız."));
        return;
    }
    // Handing back the hooks of an earlier panel edit first means the hooks saved below are the
    // main screen's, not this screen's own.
    duzenlemeBitti();

    siparisler.close();
    siparisler.clearSql();
    siparisler.addSql(QStringLiteral("select  * from siparisler where id is not null"));
    siparisler.addSql(QStringLiteral(" and id= :id"));
    siparisler.setParam(QStringLiteral("id"), id);
    siparisler.open();
    // An id missing from siparisler leaves the panel shown but unbound.
    if (siparisler.recordCount() == 0) {
        ui().info(QStringLiteral("Hatalı bir seçim yaptınız"));
        return;
    }

    // Reloaded so the branch editor's lookup offers the current branches.
    Dataset &subeler = dm().subelerquery;
    subeler.close();
    subeler.clearSql();
    subeler.addSql(QStringLiteral(" select * from subeler where id is not null"));
    subeler.open();
    // The record goes into edit before the hooks are swapped and the panel bound; m_duzenlemede
    // marks that saved hooks are waiting to be given back.
    siparisler.edit();
    m_duzenlemede = true;
    // While the panel edits, storing prints this order's receipt and dropping the edit prints
    // nothing: the main screen's hooks (its caller's receipt, its reset) wait until the edit ends.
    m_anaPost = siparisler.afterPostHook();
    m_anaCancel = siparisler.afterCancelHook();
    siparisler.setAfterPost([this](Dataset &s) { makbuz(s.value(QStringLiteral("id"))); });
    siparisler.setAfterCancel([](Dataset &) { });
    paneliBagla(&siparisler);
}

bool Tsiparisform::suiDBNavigator1BeforeAction(DbNavigator::Action action)
{
    Dataset &s = dm().siparislerquery;
    // Actions taken when this screen has no open edit of its own pass unchanged.
    if (!m_duzenlemede || !s.isEditing())
        return true;
    if (action == DbNavigator::Action::Cancel)
        return ui().yesNo(KayitFormu::kaydedilmemisSorusu(), UiServices::applicationTitle());
    if (action != DbNavigator::Action::Post)
        return true;
    // Post rechecks order permission at the moment of saving.
    if (!yetkiKontrol(Yetki::siparis(), true))
        return false;
    // siparisEksigi gives a message and a field name when the order is incomplete; an empty result
    // lets the post proceed.
    const auto eksik = KayitKontrol::siparisEksigi(s);
    if (!eksik)
        return true;
    // Everything typed stays; the cursor goes where the order is incomplete.
    ui().info(eksik->mesaj);
    // Only these four fields can take the focus; for any other field the message is shown alone.
    const QMap<QString, QWidget *> alanlar { { QStringLiteral("sube"), sube }, { QStringLiteral("tutar"), tutar },
        { QStringLiteral("aciklama"), aciklama }, { QStringLiteral("durum"), durum } };
    if (QWidget *w = alanlar.value(eksik->alan))
        w->setFocus(Qt::OtherFocusReason);
    return false;
}

// Opens only with order permission; a permission check that throws counts as refused and returns
// Rejected without showing the window.
int Tsiparisform::exec()
{
    bool izin = false;
    if (!guarded([&] { izin = yetkiKontrol(Yetki::siparis(), false); }) || !izin)
        return QDialog::Rejected;
    return QDialog::exec();
}

// Esc and the title bar's close button both arrive here; without an open panel edit the dialog
// closes at once.
void Tsiparisform::reject()
{
    // The panel's unsaved edit goes only when the operator says so.
    if (m_duzenlemede && dm().siparislerquery.isEditing()
        && !ui().yesNo(KayitFormu::kaydedilmemisSorusu(), UiServices::applicationTitle()))
        return;
    QDialog::reject();
}

// Runs after the navigator finishes a post or cancel: the hooks go back to the main screen, the
// panel hides and the list reloads unfiltered so the changed order shows.
void Tsiparisform::suiDBNavigator1Click()
{
    duzenlemeBitti();
    AdvSmoothPanel1->setVisible(false);
    tumSiparisler();
}

void Tsiparisform::duzenlemeBitti()
{
    if (m_duzenlemede) {
        Dataset &siparisler = dm().siparislerquery;
        // Moving the hooks out and clearing the members leaves nothing to restore a second time;
        // when no edit was running, the dataset's hooks are left as they are.
        siparisler.setAfterPost(std::move(m_anaPost));
        siparisler.setAfterCancel(std::move(m_anaCancel));
        m_anaPost = nullptr;
        m_anaCancel = nullptr;
    }
    m_duzenlemede = false;
    // Unbinding runs either way, so the panel never stays attached to a dataset whose hooks are
    // the main screen's again.
    paneliBagla(nullptr);
}

// Shows the open list's order count and the sum of its tutar field as turkceTutar writes it; a
// closed list blanks the label.
void Tsiparisform::toplamGuncelle()
{
    const Dataset &q = dm().siparisdetayquery;
    if (!q.isOpen()) {
        lblToplam->clear();
        return;
    }
    try {
        const ListeToplami t = listeToplami(q, QStringLiteral("tutar"));
        lblToplam->setText(QStringLiteral("%1 sipariş    Toplam: %2 TL").arg(t.adet).arg(turkceTutar(t.toplam)));
    } catch (const AppError &) {
        // The list itself has just been read; a total the server cannot give is left blank.
        lblToplam->clear();
    }
}

void Tsiparisform::FormClose()
{
    // Closing discards the panel's unsaved edit. Dropping it is no finished order: the dataset
    // is closed rather than cancelled, so no receipt comes up.
    if (m_duzenlemede) {
        Dataset &siparisler = dm().siparislerquery;
        // Read before duzenlemeBitti unbinds the panel; only an edit still open is closed.
        const bool acik = siparisler.isEditing();
        duzenlemeBitti();
        if (acik)
            siparisler.close();
    }
    // islemquery held the branch names FormShow read for the filter.
    dm().islemquery.close();
}

// Every ending of the dialog, accept or reject, passes here, so FormClose runs before the window
// goes; m_kapandi stops the destructor from running it again.
void Tsiparisform::done(int result)
{
    if (!m_kapandi) {
        m_kapandi = true;
        guarded([this] { FormClose(); });
    }
    QDialog::done(result);
}
