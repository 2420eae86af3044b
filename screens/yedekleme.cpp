/*
 * Takes database backups into a configured folder, lists the backups found there, verifies a
 * chosen file and restores one. The settings (automatic backup, web backup, folder, day count,
 * last backup date, compression) live in the Program section of the IniFile passed in: FormShow
 * reads them into the controls and the boxes, the folder button and a successful backup write them
 * back. Restoring goes verify, confirm, safety backup, load, and stops at the first step that
 * fails. After a load, whole or partial, the data module is told so that open lists can refresh.
 */
#include "yedekleme.h"

#include "adlandir.h"
#include "clock.h"
#include "datamodule.h"
#include "dumpfiles.h"
#include "dumpprogress.h"
#include "dumpverify.h"
#include "errors.h"
#include "guard.h"
#include "hatakaydi.h"
#include "inifile.h"
#include "otomatikyedek.h"
#include "textutil.h"
#include "uiservices.h"
#include "vthata.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QFileInfo>
#include <QHeaderView>
#include <QTabWidget>
#include <QTreeWidget>

namespace
{

// The settings section that holds every key this screen reads and writes.
const QString Program = QStringLiteral("Program");

// Places follow the original screen, made roomier so that captions in today's fonts fit whole.
template<typename W> W *yerlestir(W *w, const char *ad, int left, int top, int width, int height)
{
    // Controls are placed at fixed pixel positions on their parent rather than by layouts.
    adlandir(w, ad);
    w->setGeometry(left, top, width, height);
    return w;
}

// The file dialog accepts plain .sql dumps and .sql.gz ones.
const QString Filtre = QStringLiteral("Velorin Yedek Dosyası (*.sql *.sql.gz)");

QString tarihSaat(const QDateTime &an)
{
    // Day, month and four-digit year, then the 24-hour time with seconds.
    return an.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// Why a file cannot be restored, in the user's words; empty when it is whole.
QString bozuklukNedeni(const DumpSummary &ozet)
{
    // A read error is reported before a missing end line, so a file cut short is described as cut
    // short.
    if (!ozet.error.isEmpty())
        return QStringLiteral("Dosya sonuna kadar okunamadı: kesik ya da bozuk.");
    if (!ozet.completed)
        return QStringLiteral("Dosyanın sonunda yedeğin tamamlandığını gösteren satır yok: yedek yarım kalmış.");
    return QString();
}

QString onYedekSatiri(const QString &dosya)
{
    // The leading newline puts the safety backup's path on its own line under the result message.
    return QStringLiteral("\nGeri yüklemeden önce alınan yedek: %1").arg(QDir::toNativeSeparators(dosya));
}

} // namespace

Tyedeklemeform::Tyedeklemeform(IniFile *ayarlar, QWidget *parent)
    : KayitFormu("Tyedeklemeform", QStringLiteral("YEDEKLEME "), QSize(560, 430), Konum::Ortada, parent)
    , m_ayarlar(ayarlar)
{
    AdvOfficePager1 = adlandir(new QTabWidget(this), "AdvOfficePager1");
    // The tab widget fills the whole window at its fixed size.
    AdvOfficePager1->setGeometry(0, 0, 560, 430);
    auto *sayfa = adlandir(new QWidget, "AdvOfficePage1");
    AdvOfficePager1->addTab(sayfa, QStringLiteral("YEDEKLEME SİSTEMİ"));

    RzEdit1 = yerlestir(new QLineEdit(sayfa), "RzEdit1", 8, 8, 262, 26);
    XiButton3
        = yerlestir(new QPushButton(QStringLiteral("YÜKLEME SEÇ"), sayfa), "XiButton3", 278, 7, 130, 28);
    QFont kalin = font();
    kalin.setBold(true);
    RzCheckBox1 = yerlestir(
        new QCheckBox(QStringLiteral("Otomatik Yedekleme"), sayfa), "RzCheckBox1", 8, 40, 180, 20);
    RzCheckBox1->setFont(kalin);
    RzCheckBox2
        = yerlestir(new QCheckBox(QStringLiteral("Web Yedekleme"), sayfa), "RzCheckBox2", 8, 62, 180, 20);
    RzCheckBox2->setFont(kalin);
    // The day count starts at "7" and takes at most two digits; FormShow replaces it with the
    // stored value.
    RzEdit2 = yerlestir(new QLineEdit(QStringLiteral("7"), sayfa), "RzEdit2", 8, 88, 41, 24);
    RzEdit2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RzEdit2->setMaxLength(2);
    Label1 = adlandir(new QLabel(QStringLiteral("Gün"), sayfa), "Label1");
    Label1->move(55, 92);
    RzGroupBox1 = yerlestir(
        new QGroupBox(QStringLiteral("Son Yedekleme Tarihi"), sayfa), "RzGroupBox1", 196, 38, 212, 64);
    RzEdit3 = yerlestir(new QLineEdit(RzGroupBox1), "RzEdit3", 8, 26, 196, 28);
    // The last backup date is shown in a smaller font and in maroon.
    RzEdit3->setMaxLength(60);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    RzEdit3->setFont(tahoma);
    RzEdit3->setStyleSheet(QStringLiteral("color: maroon"));
    XiButton1 = yerlestir(new QPushButton(QStringLiteral("YEDEKLE"), sayfa), "XiButton1", 8, 124, 120, 28);
    XiButton2
        = yerlestir(new QPushButton(QStringLiteral("GERİ YÜKLE"), sayfa), "XiButton2", 136, 124, 120, 28);
    // Enter never restores: only a deliberate click or Space on the button does.
    XiButton2->setAutoDefault(false);
    XiButton4 = yerlestir(new QPushButton(QStringLiteral("DOĞRULA"), sayfa), "XiButton4", 264, 124, 120, 28);
    // Like the restore button, verifying never runs on Enter.
    XiButton4->setAutoDefault(false);
    RzCheckBox3
        = yerlestir(new QCheckBox(QStringLiteral("Sıkıştır"), sayfa), "RzCheckBox3", 96, 90, 96, 20);
    RzCheckBox3->setFont(kalin);
    YedekListesi = yerlestir(new QTreeWidget(sayfa), "YedekListesi", 8, 162, 536, 226);
    YedekListesi->setRootIsDecorated(false);
    YedekListesi->setAllColumnsShowFocus(true);
    YedekListesi->setSelectionMode(QAbstractItemView::SingleSelection);
    YedekListesi->setHeaderLabels(
        { QStringLiteral("Tarih"), QStringLiteral("Boyut"), QStringLiteral("Sıkıştırılmış"), QStringLiteral("Tür") });
    YedekListesi->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    // The tab chain runs through the buttons first, then the folder, the settings, the list and
    // last the verify button.
    QWidget::setTabOrder(XiButton1, XiButton2);
    QWidget::setTabOrder(XiButton2, RzEdit1);
    QWidget::setTabOrder(RzEdit1, XiButton3);
    QWidget::setTabOrder(XiButton3, RzCheckBox1);
    QWidget::setTabOrder(RzCheckBox1, RzEdit2);
    QWidget::setTabOrder(RzEdit2, RzEdit3);
    QWidget::setTabOrder(RzEdit3, RzCheckBox2);
    QWidget::setTabOrder(RzCheckBox2, RzCheckBox3);
    QWidget::setTabOrder(RzCheckBox3, YedekListesi);
    QWidget::setTabOrder(YedekListesi, XiButton4);

    connect(XiButton3, &QPushButton::clicked, this, [this] { guarded([this] { XiButton3Click(); }); });
    connect(XiButton1, &QPushButton::clicked, this, [this] { guarded([this] { XiButton1Click(); }); });
    connect(XiButton2, &QPushButton::clicked, this, [this] { guarded([this] { XiButton2Click(); }); });
    connect(XiButton4, &QPushButton::clicked, this, [this] { guarded([this] { XiButton4Click(); }); });
    // toggled also fires for setChecked in FormShow, so loading the settings writes back the value
    // just read.
    connect(RzCheckBox3, &QCheckBox::toggled, this, [this] { guarded([this] { RzCheckBox3Click(); }); });
    // Leaving the folder field refreshes the list but does not store the folder; the folder button
    // and a backup store it.
    connect(RzEdit1, &QLineEdit::editingFinished, this, [this] { guarded([this] { yedekListesiniDoldur(); }); });
    // Like the original boxes, ticking one in code runs its click handler too.
    connect(RzCheckBox1, &QCheckBox::toggled, this, [this] { guarded([this] { RzCheckBox1Click(); }); });
    connect(RzCheckBox2, &QCheckBox::toggled, this, [this] { guarded([this] { RzCheckBox2Click(); }); });
}

IniFile &Tyedeklemeform::ayarlar()
{
    // Without a settings file every handler that reads or writes settings stops with this
    // FileError.
    if (!m_ayarlar)
        throw FileError(QStringLiteral("Sistem ayarlarına erişilemedi"));
    return *m_ayarlar;
}

void Tyedeklemeform::FormShow()
{
    IniFile &a = ayarlar();
    // Any value but "1", a missing key included, leaves the box unchecked.
    RzCheckBox1->setChecked(a.readString(Program, QStringLiteral("otomatikyedek")) == QLatin1String("1"));
    RzCheckBox2->setChecked(a.readString(Program, QStringLiteral("webyedek")) == QLatin1String("1"));
    RzEdit1->setText(a.readString(Program, QStringLiteral("yedekklasor")));
    RzEdit2->setText(a.readString(Program, QStringLiteral("yedekgun")));
    RzEdit3->setText(a.readString(Program, QStringLiteral("sonyedektarih")));
    RzCheckBox3->setChecked(yedekSikistirilsin(a));
    yedekListesiniDoldur();
}

void Tyedeklemeform::yedekListesiniDoldur()
{
    YedekListesi->clear();
    // A folder that does not exist leaves the list empty rather than failing.
    const QString klasor = yedekKlasoru(RzEdit1->text());
    if (!QFileInfo(klasor).isDir())
        return;
    for (const BackupFile &f : listBackups(klasor)) {
        // Each file's kind gives its label: automatic, before a restore, or by hand.
        const QString tur = f.kind == BackupFile::Kind::Automatic ? QStringLiteral("Otomatik")
            : f.kind == BackupFile::Kind::BeforeRestore          ? QStringLiteral("Geri yükleme öncesi")
                                                                  : QStringLiteral("Elle");
        auto *satir = new QTreeWidgetItem(YedekListesi,
            { tarihSaat(f.taken), boyutMetni(f.size), f.compressed ? QStringLiteral("Evet") : QStringLiteral("Hayır"),
                tur });
        // The full path is kept on the row for yedekSec; the tooltip shows it with native
        // separators.
        satir->setData(0, Qt::UserRole, f.path);
        satir->setToolTip(0, QDir::toNativeSeparators(f.path));
        satir->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

QString Tyedeklemeform::yedekSec()
{
    // Only a selected row counts; otherwise a file dialog asks, and an empty result makes both
    // callers stop.
    if (QTreeWidgetItem *satir = YedekListesi->currentItem(); satir && satir->isSelected())
        return satir->data(0, Qt::UserRole).toString();
    return ui().openFileName(QStringLiteral("Velorin Yedek Yükleme"), QString(), Filtre);
}

void Tyedeklemeform::XiButton3Click()
{
    const QString klasor = ui().folderName(QStringLiteral("YEDEKLEME KLASÖRÜ"), QDir::currentPath());
    // A cancelled folder dialog changes nothing.
    if (klasor.isEmpty())
        return;
    RzEdit1->setText(QDir::toNativeSeparators(klasor));
    // The folder is stored with native separators, as it is shown.
    ayarlar().writeString(Program, QStringLiteral("yedekklasor"), RzEdit1->text());
    yedekListesiniDoldur();
}

void Tyedeklemeform::RzCheckBox1Click()
{
    ayarlar().writeString(Program, QStringLiteral("otomatikyedek"),
        RzCheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void Tyedeklemeform::RzCheckBox2Click()
{
    ayarlar().writeString(Program, QStringLiteral("webyedek"),
        RzCheckBox2->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void Tyedeklemeform::RzCheckBox3Click()
{
    ayarlar().writeString(Program, QStringLiteral("yedeksikistir"),
        RzCheckBox3->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void Tyedeklemeform::XiButton1Click()
{
    try {
        IniFile &a = ayarlar();
        // The folder is stored before it is checked, so a typed path is kept even when the backup
        // fails.
        a.writeString(Program, QStringLiteral("yedekklasor"), RzEdit1->text());
        const QString klasor = yedekKlasoru(RzEdit1->text());
        // A missing folder throws YedekKlasoruYok, caught below with its own message.
        yedekKlasoruDenetle(klasor);
        const bool sikistir = RzCheckBox3->isChecked();
        // The file name is made from the folder, the current time and the screen's suffix, with
        // the compressed suffix added when compression is ticked.
        const QString dosya = yedekDosyaAdi(klasor, Clock::now(),
            QLatin1String(EkranYedekSonu) + (sikistir ? QLatin1String(CompressedSuffix) : QLatin1String()));
        yedekDosyasiYaz(dosya, this, sikistir);
        // The last backup date and the day count are written only after the file was written.
        a.writeString(Program, QStringLiteral("sonyedektarih"), kisaTarih(Clock::today()));
        a.writeString(Program, QStringLiteral("yedekgun"), RzEdit2->text());
        yedekListesiniDoldur();
        ui().info(QStringLiteral("Yedekleme Başarı İle Yapıldı.\n%1").arg(QDir::toNativeSeparators(dosya)));
    } catch (const YedekKlasoruYok &e) {
        const QString metin = QStringLiteral("Yedekleme Yapılamadı\n%1").arg(e.message());
        hataKaydet(metin, QString());
        ui().info(metin);
    } catch (const DbError &e) {
        const VtHataMetni m = vtHataKaydet(e, QStringLiteral("Yedekleme Yapılamadı"));
        ui().info(m.baslik, m.ayrinti);
    } catch (const DumpCancelled &) {
        ui().info(QStringLiteral("Yedekleme Yapılamadı"));
    } catch (const AppError &e) {
        hataKaydet(QStringLiteral("Yedekleme Yapılamadı"), e.message());
        ui().info(QStringLiteral("Yedekleme Yapılamadı"), e.message());
    }
    XiButton1->setFocus();
}

void Tyedeklemeform::XiButton4Click()
{
    const QString dosya = yedekSec();
    if (dosya.isEmpty())
        return;
    QCoreApplication::processEvents(); // the screen repaints after the dialog
    // The whole file is read and checked before any message.
    const DumpSummary ozet = verifyDump(dosya);
    const QString ad = QDir::toNativeSeparators(dosya);
    if (!ozet.ok()) {
        ui().info(QStringLiteral("Yedek dosyası eksik ya da bozuk:\n%1\n%2").arg(ad, bozuklukNedeni(ozet)));
    } else {
        ui().info(QStringLiteral("Yedek dosyası sağlam:\n%1\n%2 tablo, %3 kayıt, %4 görünüm, %5 yordam, %6 tetikleyici.")
                      .arg(ad)
                      .arg(ozet.tables.size())
                      .arg(QLocale(QLocale::Turkish, QLocale::Turkey).toString(ozet.rows()))
                      .arg(ozet.views.size())
                      .arg(ozet.routines.size())
                      .arg(ozet.triggers.size()));
    }
    YedekListesi->setFocus();
}

void Tyedeklemeform::XiButton2Click()
{
    const QString dosya = yedekSec();
    if (dosya.isEmpty())
        return;
    QCoreApplication::processEvents(); // the screen repaints after the dialog
    // After any outcome the focus goes to the list: Enter or Space must not restore twice.
    struct Odak {
        QWidget *w;
        // The destructor runs on every way out of the method, early returns and exceptions
        // included.
        ~Odak() { w->setFocus(); }
    } odak { YedekListesi };

    const QString ad = QDir::toNativeSeparators(dosya);
    // The file is checked before the operator is asked, so a damaged backup never reaches the
    // question.
    const DumpSummary ozet = verifyDump(dosya);
    if (!ozet.ok()) {
        ui().info(QStringLiteral("Yedek dosyası eksik ya da bozuk, geri yüklenmedi:\n%1\n%2").arg(ad, bozuklukNedeni(ozet)));
        return;
    }
    const QFileInfo bilgi(dosya);
    // The question shows the backup's own moment and the file size, so the operator can tell which
    // backup is meant.
    if (!ui().yesNo(QStringLiteral("Bu yedek geri yüklensin mi?\n\n"
                                   "Dosya: %1\nTarih: %2\nBoyut: %3\n\n"
                                   "Veritabanındaki kayıtlar yedektekilerle değiştirilecek; yedekten sonra girilen "
                                   "kayıtlar silinecek. Önce veritabanının şimdiki hâli yedeklenecek.")
                        .arg(ad, tarihSaat(backupMoment(dosya)), boyutMetni(bilgi.size())),
            QStringLiteral("Geri Yükleme")))
        return;

    // The safety backup first: without it nothing is restored.
    const QString oncesiAlinamadi = QStringLiteral("Geri yükleme öncesi yedek alınamadı, geri yükleme yapılmadı.");
    QString onceki;
    try {
        // The safety backup goes into the configured folder with the compression setting; each
        // catch below returns before anything is loaded.
        onceki = geriYuklemeOncesiYedek(yedekKlasoru(RzEdit1->text()), RzCheckBox3->isChecked(), this);
    } catch (const YedekKlasoruYok &e) {
        const QString metin = QStringLiteral("%1\n%2").arg(oncesiAlinamadi, e.message());
        hataKaydet(metin, QString());
        ui().info(metin);
        return;
    } catch (const DbError &e) {
        const VtHataMetni m = vtHataKaydet(e, oncesiAlinamadi);
        ui().info(m.baslik, m.ayrinti);
        return;
    } catch (const DumpCancelled &) {
        ui().info(oncesiAlinamadi);
        return;
    } catch (const AppError &e) {
        hataKaydet(oncesiAlinamadi, e.message());
        ui().info(oncesiAlinamadi, e.message());
        return;
    }
    // tamam becomes true only once the load has returned without throwing.
    bool tamam = false;
    QString neden; // behind the message's details button
    try {
        yedekDosyasiYukle(dosya, this);
        tamam = true;
    } catch (const DbError &e) {
        // The message below says so; the statements before the refused one stay in effect.
        const VtHataMetni m = vtHataMetni(e);
        neden = m.baslik + QStringLiteral("\n\n") + m.ayrinti;
    } catch (const DumpCancelled &) {
    } catch (const AppError &e) {
        neden = e.message();
    }
    // Whole or in part, the database has changed under every open list.
    if (Tdm::instance())
        Tdm::instance()->yedekYuklendi();
    // The list is refilled since the safety backup added a file to the folder.
    yedekListesiniDoldur();
    const QString sonuc
        = (tamam ? QStringLiteral("Yedek Başarı İle Yüklendi.") : QStringLiteral("Yedeğiniz yüklenemedi"))
        + onYedekSatiri(onceki);
    // Only a result with a reason is logged; the message shows the reason behind its details
    // button.
    if (!neden.isEmpty())
        hataKaydet(sonuc, neden);
    ui().info(sonuc, neden);
}
