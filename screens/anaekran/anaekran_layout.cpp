// The controls of the main screen and their places: toolbar band, left bar, the two pages and
// the status bar. Behaviour lives in the facet files.
#include "adlandir.h"
#include "anaekran.h"
#include "kayitkontrol.h"
#include "datamodule.h"
#include "dbcombobox.h"
#include "dbdateedit.h"
#include "dbgrid.h"
#include "dblineedit.h"
#include "dblookupcombobox.h"
#include "dbmemo.h"
#include "dbnavigator.h"
#include "gecmispaneli.h"
#include "groupbox.h"
#include "gungrafikleri.h"
#include "hatpanosuwidget.h"
#include "leddisplay.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The icons are compiled into the static screens library; its resources are registered by hand.
static void kaynaklariYukle()
{
    // Q_INIT_RESOURCE takes the base name of the resource collection, so "anaekran" must match the
    // collection that holds the toolbar icons; simge calls this each time, before it reads an icon
    // from the ":/anaekran/" paths.
    Q_INIT_RESOURCE(anaekran);
}

namespace
{

// Builds an icon from the SVG named ":/anaekran/<name>.svg" by drawing it onto transparent square
// pixmaps. For example, "musteriler" reads ":/anaekran/musteriler.svg". The icon never holds the
// vector image itself, only the bitmaps drawn here.
QIcon simge(const QString &name)
{
    kaynaklariYukle();
    QIcon icon;
    QSvgRenderer svg(QStringLiteral(":/anaekran/%1.svg").arg(name));
    // Two sizes, 32 and 64 pixels, go into the icon: aracDugmesi asks for 32, and QIcon can take
    // the 64 one where a larger pixmap is wanted, for example on a high-density screen.
    for (int side : { 32, 64 }) {
        // A fresh pixmap's content is undefined, so it is filled with transparent first; the SVG's
        // empty areas then stay see-through on the band's gradient.
        QPixmap pm(side, side);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        svg.render(&p);
        // The painter is ended before the pixmap goes into the icon, so all drawing on it has
        // finished when it is stored.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// Makes one large toolbar button: a 32-pixel icon with the caption under it, raised only while
// hovered. The caller still places it; aracCubugu puts it in a row.
QToolButton *aracDugmesi(QWidget *parent, const char *name, const QString &caption, const QString &icon)
{
    auto *b = adlandir(new QToolButton(parent), name);
    b->setText(caption);
    b->setIcon(simge(icon));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // A minimum width of 78 keeps short captions such as "Ayarlar" as wide as their neighbours.
    // The fixed height of 64 leaves room for the icon and one line of caption.
    b->setMinimumWidth(78);
    b->setFixedHeight(64);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// One toolbar of the band: its buttons with the toolbar's caption under them.
QWidget *aracCubugu(
    QWidget *parent, const char *name, const QString &caption, const QList<QToolButton *> &buttons)
{
    // The frame is marked with the "aracCubugu" property, and its caption with "aracBasligi".
    // kurPencere's stylesheet selects on these values to draw the divider on the right and the
    // grey caption.
    auto *box = adlandir(new QFrame(parent), name);
    box->setProperty("aracCubugu", true);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(6, 4, 6, 2);
    v->setSpacing(2);
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    // The buttons keep the order of the list, so the caller's list decides their left-to-right
    // order.
    for (QToolButton *b : buttons)
        row->addWidget(b);
    v->addLayout(row);
    auto *label = new QLabel(caption, box);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("aracBasligi", true);
    v->addWidget(label);
    return box;
}

// Builds a label with its text, passing it through adlandir with the given name.
QLabel *etiket(QWidget *parent, const char *name, const QString &text)
{
    return adlandir(new QLabel(text, parent), name);
}

// A small coloured panel of the device group ("CTS", "DSR", "OFF"/"ON").
QLabel *durumPaneli(QWidget *parent, const char *name, const QString &text)
{
    // Starts red with white bold text, the look of a closed port. comPortOpen and comPortRxChar
    // later change only the Window colour through panelBoya, so the white text stays.
    auto *p = etiket(parent, name, text);
    p->setAlignment(Qt::AlignCenter);
    p->setFrameShape(QFrame::Box);
    p->setLineWidth(1);
    QFont f = p->font();
    f.setBold(true);
    p->setFont(f);
    p->setMinimumHeight(22);
    // A QLabel paints no background of its own; without auto-fill, the Window colour set here and
    // by panelBoya would not show.
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, Qt::red);
    pal.setColor(QPalette::WindowText, Qt::white);
    p->setPalette(pal);
    return p;
}

QPushButton *dugme(QWidget *parent, const char *name, const QString &text)
{
    auto *b = adlandir(new QPushButton(text, parent), name);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A titled group of the left bar.
QFrame *solGrup(QWidget *parent, const char *name, const QString &title, QVBoxLayout **content)
{
    // The caller gets the frame to place, and also the layout under the heading through content.
    // Rows added there sit inside the group's margins, while the heading runs edge to edge because
    // the outer layout has no margins.
    auto *frame = adlandir(new QFrame(parent), name);
    frame->setProperty("solGrup", true);
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *head = new QLabel(title, frame);
    head->setProperty("solGrupBasligi", true);
    v->addWidget(head);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 6, 8, 8);
    body->setSpacing(4);
    v->addLayout(body);
    *content = body;
    return frame;
}

} // namespace

// Stacks the parts from top to bottom: the toolbar band, the outage banner, the body (left bar and
// the two tab pages side by side), then the status bar. Only the body row gets stretch 1, so it
// takes all the height the band and the bars leave.
void Tanaekranform::kurPencere()
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(kurAracBandi());
    // Hidden until kesintiGoster sees the desk cut off from the database. Word wrap lets its long
    // message about waiting rings grow to several lines rather than widen the window.
    kesintiBandi = adlandir(new QLabel(this), "kesintiBandi");
    kesintiBandi->setStyleSheet(QStringLiteral(
        "#kesintiBandi { background: #b3261e; color: white; font-weight: bold; padding: 6px 10px; }"));
    kesintiBandi->setWordWrap(true);
    kesintiBandi->hide();
    v->addWidget(kesintiBandi);

    auto *govde = new QHBoxLayout;
    govde->setContentsMargins(0, 0, 0, 0);
    govde->setSpacing(0);
    govde->addWidget(kurSolCubuk());

    // The quick-order page is built first and added as the first tab. cagriyiAc switches back to
    // this same widget when it opens a call.
    AdvOfficePager1 = adlandir(new QTabWidget(this), "AdvOfficePager1");
    AdvOfficePager1->setDocumentMode(true);
    AdvOfficePage2 = kurHizliSiparisSayfasi();
    AdvOfficePage1 = kurBilgiSayfasi();
    AdvOfficePager1->addTab(AdvOfficePage2, QStringLiteral("HIZLI SİPARİŞ EKRANI"));
    AdvOfficePager1->addTab(AdvOfficePage1, QStringLiteral("Hızlı Sipariş  Bilgi Ekranı"));
    AdvOfficePager1->setCurrentWidget(AdvOfficePage2);
    govde->addWidget(AdvOfficePager1, 1);
    v->addLayout(govde, 1);

    // kurDurumCubugu creates AdvOfficeStatusBar1, so it must run before the status bar is added
    // below.
    kurDurumCubugu();
    v->addWidget(AdvOfficeStatusBar1);

    // The # selectors name the band and the left bar as kurAracBandi and kurSolCubuk name them,
    // and the [property="true"] selectors match the dynamic properties set by aracCubugu, solGrup,
    // kurAracBandi and kurSolCubuk. If a name or property changes on one side only, that part
    // loses its styling.
    setStyleSheet(QStringLiteral(
        "#AdvToolBarPager1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfdfe, stop:1 "
        "#e4edf3);"
        " border-bottom: 1px solid #c4d3de; }"
        "#AdvToolBarPager1 QLabel[sayfaBasligi=\"true\"] { color: #1b3a57; font-weight: bold; padding: 3px "
        "10px;"
        " background: #d9e6ef; border-bottom-right-radius: 6px; }"
        "QFrame[aracCubugu=\"true\"] { border-right: 1px solid #c9d7e1; }"
        "QLabel[aracBasligi=\"true\"] { color: #5b6f80; }"
        "#RzGroupBar1 { background: #e9f0f5; border-right: 1px solid #c4d3de; }"
        "QFrame[solGrup=\"true\"] { background: #f7fafc; border: 1px solid #c9d7e1; border-radius: 4px; }"
        "QLabel[solGrupBasligi=\"true\"] { color: white; font-weight: bold; padding: 4px 8px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2f7fa3, stop:1 #23627f);"
        " border-top-left-radius: 4px; border-top-right-radius: 4px; }"
        "QLabel[sayac=\"true\"] { color: #8b0000; }"));
}

// The fixed height of 116 holds the "Tavlora Menüler" heading row, the 64-pixel buttons and their
// toolbar captions, with the 2-pixel spacings and bottom margin.
QWidget *Tanaekranform::kurAracBandi()
{
    auto *band = adlandir(new QFrame(this), "AdvToolBarPager1");
    band->setFixedHeight(116);
    auto *v = new QVBoxLayout(band);
    v->setContentsMargins(0, 0, 0, 2);
    v->setSpacing(2);

    auto *baslik = new QLabel(QStringLiteral("Tavlora Menüler"), band);
    baslik->setProperty("sayfaBasligi", true);
    auto *ust = new QHBoxLayout;
    ust->addWidget(baslik);
    ust->addStretch(1);
    v->addLayout(ust);

    AdvGlowButton1
        = aracDugmesi(band, "AdvGlowButton1", QStringLiteral("Müşteriler"), QStringLiteral("musteriler"));
    AdvGlowButton2
        = aracDugmesi(band, "AdvGlowButton2", QStringLiteral("Siparişler"), QStringLiteral("siparisler"));
    AdvGlowButton3
        = aracDugmesi(band, "AdvGlowButton3", QStringLiteral("Çağrılar"), QStringLiteral("cagrilar"));
    AdvGlowButton6
        = aracDugmesi(band, "AdvGlowButton6", QStringLiteral("Ürün Kartları"), QStringLiteral("urunler"));
    AdvGlowButton4
        = aracDugmesi(band, "AdvGlowButton4", QStringLiteral("Şubeler"), QStringLiteral("subeler"));
    AdvGlowButton5
        = aracDugmesi(band, "AdvGlowButton5", QStringLiteral("Ayarlar"), QStringLiteral("ayarlar"));
    AdvGlowButton7
        = aracDugmesi(band, "AdvGlowButton7", QStringLiteral("Raporlar"), QStringLiteral("raporlar"));
    AdvGlowButton8
        = aracDugmesi(band, "AdvGlowButton8", QStringLiteral("Programdan Çıkış"), QStringLiteral("cikis"));

    // The menu actions are created by addAction, so their object names are set directly here
    // rather than through adlandir.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Kullanclemleri1 = PopupMenu1->addAction(QStringLiteral("Kullanıcı İşlemleri"));
    Kullanclemleri1->setObjectName(QStringLiteral("Kullanclemleri1"));
    Yedekleme1 = PopupMenu1->addAction(QStringLiteral("Yedekleme"));
    Yedekleme1->setObjectName(QStringLiteral("Yedekleme1"));
    AdvGlowButton5->setMenu(PopupMenu1);
    // With InstantPopup, pressing "Ayarlar" opens its menu at once; the button's own click does
    // not act as a separate command. "Raporlar" below works the same way.
    AdvGlowButton5->setPopupMode(QToolButton::InstantPopup);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    MteriListesi1 = PopupMenu2->addAction(QStringLiteral("Müşteri Listesi"));
    MteriListesi1->setObjectName(QStringLiteral("MteriListesi1"));
    arListesi1 = PopupMenu2->addAction(QStringLiteral("Çağrı Listesi"));
    arListesi1->setObjectName(QStringLiteral("arListesi1"));
    SipariFormu1 = PopupMenu2->addAction(QStringLiteral("Sipariş Makbuzu"));
    SipariFormu1->setObjectName(QStringLiteral("SipariFormu1"));
    GunSonu1 = PopupMenu2->addAction(QStringLiteral("Gün Sonu Raporu"));
    GunSonu1->setObjectName(QStringLiteral("GunSonu1"));
    AdvGlowButton7->setMenu(PopupMenu2);
    AdvGlowButton7->setPopupMode(QToolButton::InstantPopup);

    auto *satir = new QHBoxLayout;
    satir->setContentsMargins(6, 0, 6, 0);
    satir->setSpacing(0);
    // The eight buttons form two toolbars of four. The trailing stretch keeps both packed to the
    // left on a wide window.
    satir->addWidget(aracCubugu(band, "AdvToolBar1", QStringLiteral("Sipariş İşlemleri"),
        { AdvGlowButton1, AdvGlowButton2, AdvGlowButton3, AdvGlowButton6 }));
    satir->addWidget(aracCubugu(band, "AdvToolBar2", QStringLiteral("Diğer İşlemler"),
        { AdvGlowButton4, AdvGlowButton5, AdvGlowButton7, AdvGlowButton8 }));
    satir->addStretch(1);
    v->addLayout(satir, 1);
    return band;
}

QWidget *Tanaekranform::kurSolCubuk()
{
    auto *bar = adlandir(new QFrame(this), "RzGroupBar1");
    // The left bar has a fixed width of 201, so the pages on the right take every change in window
    // width.
    bar->setFixedWidth(201);
    auto *v = new QVBoxLayout(bar);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(8);

    QVBoxLayout *bilgi = nullptr;
    v->addWidget(solGrup(bar, "RzGroup1", QStringLiteral("Bilgilendirme"), &bilgi));
    QFont sayacYazisi(QStringLiteral("Tahoma"));
    sayacYazisi.setPointSize(8);
    // Each entry gives where to store the label, its object name and its starting text. The texts
    // are UTF-8 byte strings because of the Turkish letters, and so they go through
    // QString::fromUtf8.
    const struct {
        QLabel **label;
        const char *name;
        const char *text;
    } sayaclar[] = {
        { &Label6, "Label6", "Gelen Çağrı Sayısı : 0" },
        { &Label9, "Label9", "Gelen Çağrı Sayısı : 0" },
        { &Label10, "Label10", "Gelen Çağrı Sayısı : 0" },
        { &Label12, "Label12", "Gelen Çağrı Sayısı : 0" },
        { &Label21, "Label21", "Bügün teslim edilecek : 0" },
        { &Label22, "Label22", "BEKLEYEN SİPARİŞLER : 0" },
    };
    for (const auto &s : sayaclar) {
        *s.label = etiket(bar, s.name, QString::fromUtf8(s.text));
        (*s.label)->setFont(sayacYazisi);
        (*s.label)->setProperty("sayac", true);
        // The layout behind bilgi was set by the solGrup call above; the counters therefore have
        // to be built after their group.
        bilgi->addWidget(*s.label);
    }

    QVBoxLayout *cihaz = nullptr;
    v->addWidget(solGrup(bar, "RzGroup2", QStringLiteral("Çağrı Cihazı Durumu"), &cihaz));
    auto *portSatiri = new QHBoxLayout;
    Label7 = etiket(bar, "Label7", QStringLiteral("Port"));
    cmbPort = adlandir(new QComboBox(bar), "cmbPort");
    // The list is editable, so a port name that is not offered can be typed; btnOpenClick opens
    // whatever text is current. FormCreate appends the names SerialLink reports after these nine.
    cmbPort->setEditable(true);
    cmbPort->setMaxVisibleItems(20);
    for (int i = 1; i <= 9; ++i)
        cmbPort->addItem(QStringLiteral("COM%1").arg(i));
    cmbPort->setCurrentText(QStringLiteral("COM1"));
    portSatiri->addWidget(Label7);
    portSatiri->addWidget(cmbPort, 1);
    cihaz->addLayout(portSatiri);

    auto *dugmeler = new QHBoxLayout;
    btnOpen = dugme(bar, "btnOpen", QStringLiteral("On"));
    btnClose = dugme(bar, "btnClose", QStringLiteral("Off"));
    dugmeler->addWidget(btnOpen);
    dugmeler->addWidget(btnClose);
    cihaz->addLayout(dugmeler);
    // The baud rate here is only display text; nothing in this file passes it to the link.
    Label11 = etiket(bar, "Label11", QStringLiteral("Baudrate: 38400"));
    cihaz->addWidget(Label11);

    auto *paneller = new QHBoxLayout;
    pnlCTS = durumPaneli(bar, "pnlCTS", QStringLiteral("CTS"));
    pnlCTS->setToolTip(QStringLiteral("Clear To Send"));
    pnlDSR = durumPaneli(bar, "pnlDSR", QStringLiteral("DSR"));
    pnlOn = durumPaneli(bar, "pnlOn", QStringLiteral("OFF"));
    paneller->addWidget(pnlCTS);
    paneller->addWidget(pnlDSR);
    paneller->addWidget(pnlOn);
    cihaz->addLayout(paneller);

    // btnOpenClick and btnCloseClick replace this text with the port name and the result. Word
    // wrap keeps a long port name inside the 201-wide bar.
    Label8 = etiket(bar, "Label8", QStringLiteral("Cihaz Durumu : Bekliyor"));
    Label8->setWordWrap(true);
    cihaz->addWidget(Label8);
    lblSonCagri = etiket(bar, "lblSonCagri", QStringLiteral("Son çağrı: —"));
    lblSonCagri->setWordWrap(true);
    cihaz->addWidget(lblSonCagri);
    lblCihazKaydi = etiket(bar, "lblCihazKaydi", QStringLiteral("Cihaz kaydı"));
    cihaz->addWidget(lblCihazKaydi);
    // cerceveGoster replaces the whole text with the last raw frame each time, so a fixed height
    // of 48 is enough; the box never collects a history.
    memLog = adlandir(new QPlainTextEdit(bar), "memLog");
    memLog->setAccessibleName(QStringLiteral("Cihaz kaydı"));
    memLog->setReadOnly(true);
    memLog->setFixedHeight(48);
    cihaz->addWidget(memLog);

    auto *ayrac = new QFrame(bar);
    ayrac->setFrameShape(QFrame::HLine);
    ayrac->setFrameShadow(QFrame::Sunken);
    cihaz->addWidget(ayrac);

    auto *manuel = new QHBoxLayout;
    suiEdit1 = adlandir(new QLineEdit(bar), "suiEdit1");
    // The limit of 11 set here is raised again by cagriBagla, which then holds typed and pasted
    // text to 11 itself, so that a longer number returned by the customer search still fits.
    suiEdit1->setMaxLength(11);
    suiEdit1->setPlaceholderText(QStringLiteral("Telefon numarası"));
    XiButton6 = dugme(bar, "XiButton6", QStringLiteral("Seç"));
    XiButton6->setFixedWidth(52);
    manuel->addWidget(suiEdit1, 1);
    manuel->addWidget(XiButton6);
    cihaz->addLayout(manuel);
    // Clicking here, or pressing Enter in the number box, registers the typed number as a call
    // through XiButton3Click.
    XiButton3 = dugme(bar, "XiButton3", QStringLiteral("Manuel İşlem Yap"));
    cihaz->addWidget(XiButton3);

    v->addStretch(1);
    return bar;
}

QWidget *Tanaekranform::kurHizliSiparisSayfasi()
{
    Tdm &d = dm();
    auto *page = adlandir(new QWidget(this), "AdvOfficePage2");
    auto *dis = new QVBoxLayout(page);
    dis->setContentsMargins(4, 4, 4, 4);
    dis->setSpacing(4);
    // The four lines at a glance, always on top.
    hatPanosu = adlandir(new HatPanosuWidget(page), "hatPanosu");
    dis->addWidget(hatPanosu);
    auto *h = new QHBoxLayout;
    h->setSpacing(6);
    dis->addLayout(h, 1);

    auto *sol = new QVBoxLayout;
    sol->setSpacing(4);
    auto *ust = new QHBoxLayout;
    // The number of a ring goes onto this display through zilGoster. XiButton1 registers what it
    // shows; its height of 33 matches the display's.
    RzLEDDisplay1 = adlandir(new LedDisplay(page), "RzLEDDisplay1");
    RzLEDDisplay1->setFixedSize(433, 33);
    XiButton1 = dugme(page, "XiButton1", QStringLiteral("İŞLEM YAP"));
    XiButton1->setFixedHeight(33);
    XiButton1->setMinimumWidth(80);
    ust->addWidget(RzLEDDisplay1);
    ust->addWidget(XiButton1);
    ust->addStretch(1);
    sol->addLayout(ust);

    // Customer group.
    RzGroupBox2 = adlandir(new GroupBox(QStringLiteral("Müşteri İşlemleri"), page), "RzGroupBox2");
    // The grid has four columns: labels in columns 0 and 2, fields in columns 1 and 3.
    auto *mg = new QGridLayout(RzGroupBox2);
    mg->setHorizontalSpacing(8);
    const struct {
        DbLineEdit **edit;
        const char *name;
        const char *field;
        const char *label;
        int row, col;
    } musteri[] = {
        { &suiDBEdit1, "suiDBEdit1", "adisoyadi", "Adı Soyadı", 0, 0 },
        { &suiDBEdit2, "suiDBEdit2", "telefon1", "Telefon 1", 1, 0 },
        { &suiDBEdit3, "suiDBEdit3", "telefon2", "Telefon 2", 1, 2 },
        { &suiDBEdit4, "suiDBEdit4", "adres1", "Adres 1", 2, 0 },
        { &suiDBEdit5, "suiDBEdit5", "adres2", "Adres 2", 3, 0 },
    };
    for (const auto &m : musteri) {
        *m.edit = adlandir(new DbLineEdit(&d.musteriquery, QLatin1String(m.field), RzGroupBox2), m.name);
        mg->addWidget(new QLabel(QString::fromUtf8(m.label), RzGroupBox2), m.row, m.col);
        // Fields in column 0, except on row 1, span three grid columns. For example, adres1 (row
        // 2, column 0) sits in columns 1 to 3 across the full width. telefon1 and telefon2 on row
        // 1 share the row, with their fields in columns 1 and 3.
        const bool tek = m.col == 0 && m.row != 1;
        mg->addWidget(*m.edit, m.row, m.col + 1, 1, tek ? 3 : 1);
    }
    auto *mb = new QHBoxLayout;
    mb->addStretch(1);
    XiButton2 = dugme(RzGroupBox2, "XiButton2", QStringLiteral("Müşteriyi Kaydet"));
    XiButton5 = dugme(RzGroupBox2, "XiButton5", QStringLiteral("KAYIT İPTAL"));
    mb->addWidget(XiButton2);
    mb->addWidget(XiButton5);
    // The save and cancel buttons fill row 4 across all four columns; the leading stretch pushes
    // them to the right.
    mg->addLayout(mb, 4, 0, 1, 4);
    // Only the field columns stretch, so the label columns stay as wide as their widest text.
    mg->setColumnStretch(1, 1);
    mg->setColumnStretch(3, 1);
    sol->addWidget(RzGroupBox2);

    // Order text.
    RzGroupBox4 = adlandir(new GroupBox(QStringLiteral("Sipariş Listesi"), page), "RzGroupBox4");
    auto *og = new QVBoxLayout(RzGroupBox4);
    suiDBMemo1
        = adlandir(new DbMemo(&d.siparislerquery, QStringLiteral("aciklama"), RzGroupBox4), "suiDBMemo1");
    suiDBMemo1->setFrameShape(QFrame::NoFrame);
    // Enter makes a new line; Tab goes on to the sheet.
    suiDBMemo1->setTabChangesFocus(true);
    // Two lines at least, so the page fits a 768-line screen; it takes whatever height is left.
    suiDBMemo1->setMinimumHeight(suiDBMemo1->fontMetrics().lineSpacing() * 2 + 8);
    og->addWidget(suiDBMemo1);
    // Stretch 1 gives the order text every bit of height the customer group and the order sheet
    // leave over.
    sol->addWidget(RzGroupBox4, 1);

    // Order sheet.
    RzGroupBox3 = adlandir(new GroupBox(QStringLiteral("Yeni Sipariş Fişi"), page), "RzGroupBox3");
    auto *sg = new QGridLayout(RzGroupBox3);
    sg->setHorizontalSpacing(8);
    suiDBComboBox1 = adlandir(
        new DbComboBox(&d.siparislerquery, QStringLiteral("odemeturu"), RzGroupBox3), "suiDBComboBox1");
    suiDBComboBox1->addItems({ QStringLiteral("PEŞİN"), QStringLiteral("NAKİT"),
        QStringLiteral("KREDİ KARTI"), QStringLiteral("BANKA HAVALESİ"), QStringLiteral("YEMEK FİŞİ") });
    suiDBLookupComboBox1 = adlandir(new DbLookupComboBox(RzGroupBox3), "suiDBLookupComboBox1");
    // The order's "sube" field holds an "Id" from subelerquery, while the list shows the matching
    // "subeadi" of each branch.
    suiDBLookupComboBox1->bind(&d.siparislerquery, QStringLiteral("sube"));
    suiDBLookupComboBox1->setLookup(&d.subelerquery, QStringLiteral("Id"), QStringLiteral("subeadi"));
    suiDBEdit7
        = adlandir(new DbLineEdit(&d.siparislerquery, QStringLiteral("tutar"), RzGroupBox3), "suiDBEdit7");
    // "1.250,50" as Turkish people write it, in typing and in display.
    suiDBEdit7->setAmount(true);
    suiDBComboBox2 = adlandir(
        new DbComboBox(&d.siparislerquery, QStringLiteral("durum"), RzGroupBox3), "suiDBComboBox2");
    // The state is one of the four, never free text: the kitchen's lists filter by it.
    suiDBComboBox2->addItems(KayitKontrol::durumlar());
    suiDBComboBox2->setEditable(false);
    RzDBDateTimeEdit1 = adlandir(
        new DbDateEdit(&d.siparislerquery, QStringLiteral("teslimtarihi"), RzGroupBox3), "RzDBDateTimeEdit1");
    suiDBEdit8 = adlandir(
        new DbLineEdit(&d.siparislerquery, QStringLiteral("teslimsaati"), RzGroupBox3), "suiDBEdit8");
    suiDBNavigator1 = adlandir(new DbNavigator(RzGroupBox3), "suiDBNavigator1");
    // Only the Post and Cancel buttons exist. kaydetTusu triggers the same Post when F2 or Ctrl+S
    // is pressed during editing.
    suiDBNavigator1->setActions({ DbNavigator::Action::Post, DbNavigator::Action::Cancel });
    suiDBNavigator1->setDataset(&d.siparislerquery);
    suiDBNavigator1->setHint(DbNavigator::Action::Post, QStringLiteral("KAYDET"));
    suiDBNavigator1->setHint(DbNavigator::Action::Cancel, QStringLiteral("İPTAL ET"));

    const struct {
        QWidget *w;
        const char *label;
        int row, col;
    } siparis[] = {
        { suiDBComboBox1, "Ödeme Türü", 0, 0 },
        { suiDBLookupComboBox1, "Şube", 0, 2 },
        { suiDBEdit7, "Tutar", 1, 0 },
        { suiDBComboBox2, "İşlem Durumu", 1, 2 },
        { RzDBDateTimeEdit1, "Teslim Tarihi", 2, 0 },
        { suiDBEdit8, "Teslim Saati", 2, 2 },
    };
    // Each pair puts its label at (row, col) and its control one column to the right, into the
    // same four-column pattern as the customer group.
    for (const auto &s : siparis) {
        sg->addWidget(new QLabel(QString::fromUtf8(s.label), RzGroupBox3), s.row, s.col);
        sg->addWidget(s.w, s.row, s.col + 1);
    }
    // The navigator sits alone on row 3, in the last field column, against the right edge.
    sg->addWidget(suiDBNavigator1, 3, 3, Qt::AlignRight);
    sg->setColumnStretch(1, 1);
    sg->setColumnStretch(3, 1);
    sol->addWidget(RzGroupBox3);
    sol->addStretch(0);
    h->addLayout(sol, 1);

    // Pending calls, full height on the right.
    RzGroupBox1 = adlandir(new GroupBox(QStringLiteral("İŞLEM BEKLEYEN ÇAĞRILAR"), page), "RzGroupBox1");
    // Wider than the first design: the caller's story above shares the column.
    RzGroupBox1->setFixedWidth(350);
    auto *pg = new QVBoxLayout(RzGroupBox1);
    pg->setContentsMargins(4, 4, 4, 4);
    // Three columns totalling 234 pixels fit inside the 350-wide group; the scroll bars appear
    // only when the rows or widths overflow. A double click on a row is wired in klavyeBagla.
    DBAdvGrid1 = adlandir(new DbGrid(RzGroupBox1), "DBAdvGrid1");
    DBAdvGrid1->setColumns({ { QStringLiteral("telefon"), QStringLiteral("Telefon"), 84 },
        { QStringLiteral("tarih"), QStringLiteral("Tarih"), 87 },
        { QStringLiteral("saat"), QStringLiteral("Saat"), 63 } });
    DBAdvGrid1->setDataset(&d.gelencagriquery);
    DBAdvGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    DBAdvGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pg->addWidget(DBAdvGrid1);
    // The caller's story above the pending calls while a call is served.
    auto *sag = new QVBoxLayout;
    sag->setSpacing(6);
    gecmisPaneli = adlandir(new GecmisPaneli(page), "gecmisPaneli");
    // The history panel is sized from the pending-calls group, so the two stack in one column of
    // one width.
    gecmisPaneli->setFixedWidth(RzGroupBox1->width());
    gecmisPaneli->setVisible(false);
    // The stretch factors 3 and 2 give the history panel three fifths of the column's spare height
    // while it is shown. While it is hidden, the pending calls take the whole column.
    sag->addWidget(gecmisPaneli, 3);
    sag->addWidget(RzGroupBox1, 2);
    h->addLayout(sag);

    // Start state (idle): only the pending calls are shown.
    RzGroupBox2->setVisible(false);
    // XiButton2 stays hidden until a new-customer phase shows it; kaydetTusu saves a customer only
    // while it is visible. RzGroupBox3's visibility also decides whether F2 posts the order.
    RzGroupBox2->setEditable(false);
    XiButton2->setVisible(false);
    RzGroupBox4->setVisible(false);
    RzGroupBox3->setVisible(false);
    RzGroupBox3->setEditable(false);
    return page;
}

QWidget *Tanaekranform::kurBilgiSayfasi()
{
    auto *page = adlandir(new QWidget(this), "AdvOfficePage1");
    auto *dis = new QVBoxLayout(page);
    dis->setContentsMargins(4, 4, 4, 4);
    // The orders by filter, and the day in charts, each with the whole page.
    bilgiSekmeleri = adlandir(new QTabWidget(page), "bilgiSekmeleri");
    dis->addWidget(bilgiSekmeleri);
    auto *liste = new QWidget(bilgiSekmeleri);
    bilgiSekmeleri->addTab(liste, QStringLiteral("Sipariş Listesi"));
    auto *v = new QVBoxLayout(liste);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(6);

    auto *menu = adlandir(new GroupBox(QStringLiteral("İşlemler Menüsü"), liste), "RzGroupBox5");
    menu->setFixedHeight(63);
    auto *h = new QHBoxLayout(menu);
    h->addWidget(etiket(menu, "Label13", QStringLiteral("Filtrelemeler")));
    suiComboBox1 = adlandir(new QComboBox(menu), "suiComboBox1");
    // The filter starts on its first entry, "BEKLEYEN SİPARİŞLER"; XiButton4 is the button that
    // lists by the chosen filter.
    suiComboBox1->addItems({ QStringLiteral("BEKLEYEN SİPARİŞLER"), QStringLiteral("TESLİM EDİLENLER"),
        QStringLiteral("İPTAL EDİLENLER"), QStringLiteral("BUGÜN TESLİM") });
    suiComboBox1->setCurrentIndex(0);
    suiComboBox1->setMinimumWidth(200);
    h->addWidget(suiComboBox1);
    XiButton4 = dugme(menu, "XiButton4", QStringLiteral("Listele"));
    XiButton4->setMinimumWidth(90);
    h->addWidget(XiButton4);
    h->addStretch(1);
    v->addWidget(menu);

    DBAdvGrid3 = adlandir(new DbGrid(liste), "DBAdvGrid3");
    DBAdvGrid3->setColumns({ { QStringLiteral("adisoyadi"), QStringLiteral("Adı Soyad"), 98 },
        { QStringLiteral("telefon1"), QStringLiteral("Telefon"), 78 },
        { QStringLiteral("adres1"), QStringLiteral("Adres"), 81 },
        { QStringLiteral("aciklama"), QStringLiteral("Açıklama"), 110 },
        { QStringLiteral("odemeturu"), QStringLiteral("Ödeme Türü"), 80 },
        { QStringLiteral("teslimtarihi"), QStringLiteral("Teslim tarihi"), 77 },
        { QStringLiteral("teslimsaati"), QStringLiteral("Saati"), 67 },
        { QStringLiteral("subeadi"), QStringLiteral("Şube Adı"), 88 },
        { QStringLiteral("durum"), QStringLiteral("Durum"), 71 } });
    // The grid shows siparisdetayquery, whose columns join the customer, the order and the branch
    // name; the nine field names must exist in that query.
    DBAdvGrid3->setDataset(&dm().siparisdetayquery);
    v->addWidget(DBAdvGrid3, 1);
    // The charts get a tab of their own inside the info page, beside the order list, so each has
    // the whole page.
    gunGrafikleri = adlandir(new GunGrafikleri(bilgiSekmeleri), "gunGrafikleri");
    bilgiSekmeleri->addTab(gunGrafikleri, QStringLiteral("Günün Grafikleri"));
    return page;
}

void Tanaekranform::kurDurumCubugu()
{
    // The size grip needs part of the fixed 27-pixel height of the bar, at its corner.
    AdvOfficeStatusBar1 = adlandir(new QStatusBar(this), "AdvOfficeStatusBar1");
    AdvOfficeStatusBar1->setFixedHeight(27);
    AdvOfficeStatusBar1->setSizeGripEnabled(true);
    // Each panel has a fixed width and centred text and is added left to right in call order. As
    // normal QStatusBar widgets, they can be covered by a temporary status message.
    const auto panel = [this](const char *name, const QString &text, int width) {
        auto *l = etiket(AdvOfficeStatusBar1, name, text);
        l->setFixedWidth(width);
        l->setAlignment(Qt::AlignCenter);
        AdvOfficeStatusBar1->addWidget(l);
        return l;
    };
    // The program-name panel is left-aligned, unlike the centred panels that follow.
    auto *ad = panel("pnlProgram", QStringLiteral("Velorin Yazılım - Tavlora"), 198);
    ad->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The remaining panels start empty; pnlBilgi is the widest at 375 and, like the name panel, is
    // left-aligned for longer text.
    pnlNum = panel("pnlNum", QString(), 43);
    pnlCaps = panel("pnlCaps", QString(), 42);
    pnlTarih = panel("pnlTarih", QString(), 80);
    pnlSaat = panel("pnlSaat", QString(), 65);
    pnlBilgi = panel("pnlBilgi", QString(), 375);
    pnlBilgi->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}
