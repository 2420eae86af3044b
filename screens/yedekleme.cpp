#include "yedekleme.h"

#include "adlandir.h"
#include "clock.h"
#include "errors.h"
#include "guard.h"
#include "inifile.h"
#include "otomatikyedek.h"
#include "textutil.h"
#include "uiservices.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace
{

const QString Program = QStringLiteral("Program");

// Places follow the original screen, made roomier so that captions in today's fonts fit whole.
template<typename W> W *yerlestir(W *w, const char *ad, int left, int top, int width, int height)
{
    adlandir(w, ad);
    w->setGeometry(left, top, width, height);
    return w;
}

} // namespace

Tyedeklemeform::Tyedeklemeform(IniFile *ayarlar, QWidget *parent)
    : KayitFormu("Tyedeklemeform", QStringLiteral("YEDEKLEME "), QSize(430, 200), Konum::Ortada, parent)
    , m_ayarlar(ayarlar)
{
    AdvOfficePager1 = adlandir(new QTabWidget(this), "AdvOfficePager1");
    AdvOfficePager1->setGeometry(0, 0, 430, 200);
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
    RzEdit2 = yerlestir(new QLineEdit(QStringLiteral("7"), sayfa), "RzEdit2", 8, 88, 41, 24);
    RzEdit2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RzEdit2->setMaxLength(2);
    Label1 = adlandir(new QLabel(QStringLiteral("Gün"), sayfa), "Label1");
    Label1->move(55, 92);
    RzGroupBox1 = yerlestir(
        new QGroupBox(QStringLiteral("Son Yedekleme Tarihi"), sayfa), "RzGroupBox1", 196, 38, 212, 64);
    RzEdit3 = yerlestir(new QLineEdit(RzGroupBox1), "RzEdit3", 8, 26, 196, 28);
    RzEdit3->setMaxLength(60);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    RzEdit3->setFont(tahoma);
    RzEdit3->setStyleSheet(QStringLiteral("color: maroon"));
    XiButton1 = yerlestir(new QPushButton(QStringLiteral("YEDEKLE"), sayfa), "XiButton1", 8, 124, 120, 28);
    XiButton2
        = yerlestir(new QPushButton(QStringLiteral("GERİ YÜKLE"), sayfa), "XiButton2", 136, 124, 120, 28);

    QWidget::setTabOrder(XiButton1, XiButton2);
    QWidget::setTabOrder(XiButton2, RzEdit1);
    QWidget::setTabOrder(RzEdit1, XiButton3);
    QWidget::setTabOrder(XiButton3, RzCheckBox1);
    QWidget::setTabOrder(RzCheckBox1, RzEdit2);
    QWidget::setTabOrder(RzEdit2, RzEdit3);
    QWidget::setTabOrder(RzEdit3, RzCheckBox2);

    connect(XiButton3, &QPushButton::clicked, this, [this] { guarded([this] { XiButton3Click(); }); });
    connect(XiButton1, &QPushButton::clicked, this, [this] { guarded([this] { XiButton1Click(); }); });
    connect(XiButton2, &QPushButton::clicked, this, [this] { guarded([this] { XiButton2Click(); }); });
    // Like the original boxes, ticking one in code runs its click handler too.
    connect(RzCheckBox1, &QCheckBox::toggled, this, [this] { guarded([this] { RzCheckBox1Click(); }); });
    connect(RzCheckBox2, &QCheckBox::toggled, this, [this] { guarded([this] { RzCheckBox2Click(); }); });
}

IniFile &Tyedeklemeform::ayarlar()
{
    if (!m_ayarlar)
        throw FileError(QStringLiteral("Sistem ayarlarına erişilemedi"));
    return *m_ayarlar;
}

void Tyedeklemeform::FormShow()
{
    IniFile &a = ayarlar();
    RzCheckBox1->setChecked(a.readString(Program, QStringLiteral("otomatikyedek")) == QLatin1String("1"));
    RzCheckBox2->setChecked(a.readString(Program, QStringLiteral("webyedek")) == QLatin1String("1"));
    RzEdit1->setText(a.readString(Program, QStringLiteral("yedekklasor")));
    RzEdit2->setText(a.readString(Program, QStringLiteral("yedekgun")));
    RzEdit3->setText(a.readString(Program, QStringLiteral("sonyedektarih")));
}

void Tyedeklemeform::XiButton3Click()
{
    const QString klasor = ui().folderName(QStringLiteral("YEDEKLEME KLASÖRÜ"), QDir::currentPath());
    if (klasor.isEmpty())
        return;
    RzEdit1->setText(QDir::toNativeSeparators(klasor));
    ayarlar().writeString(Program, QStringLiteral("yedekklasor"), RzEdit1->text());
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

void Tyedeklemeform::XiButton1Click()
{
    try {
        IniFile &a = ayarlar();
        a.writeString(Program, QStringLiteral("yedekklasor"), RzEdit1->text());
        yedekDosyasiYaz(yedekDosyaAdi(RzEdit1->text(), Clock::now(), QLatin1String(EkranYedekSonu)), this);
        a.writeString(Program, QStringLiteral("sonyedektarih"), kisaTarih(Clock::today()));
        a.writeString(Program, QStringLiteral("yedekgun"), RzEdit2->text());
        ui().info(QStringLiteral("Yedekleme Başarı İle Yapıldı."));
    } catch (const AppError &) {
        ui().info(QStringLiteral("Yedekleme Yapılamadı"));
    }
}

void Tyedeklemeform::XiButton2Click()
{
    const QString dosya = ui().openFileName(
        QStringLiteral("Velorin Yedek Yükleme"), QString(), QStringLiteral("Velorin Yedek Dosyası (*.sql)"));
    if (dosya.isEmpty())
        return;
    try {
        QCoreApplication::processEvents(); // the screen repaints after the dialog
        yedekDosyasiYukle(dosya, this);
        ui().info(QStringLiteral("Yedek Başarı İle Yüklendi."));
    } catch (const AppError &) {
        ui().info(QStringLiteral("Yedeğiniz yüklenemedi"));
    }
}
