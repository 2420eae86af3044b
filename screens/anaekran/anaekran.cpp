// The main screen's window, its start sequence, the dashboard counters, the pending calls, the
// order information page and the toolbar's own actions.
#include "anaekran.h"

#include "clock.h"
#include "datamodule.h"
#include "dbgrid.h"
#include "dbnavigator.h"
#include "errors.h"
#include "groupbox.h"
#include "guard.h"
#include "inifile.h"
#include "kayitformu.h"
#include "leddisplay.h"
#include "programsonu.h"
#include "sayaclar.h"
#include "textutil.h"
#include "uiservices.h"
#include "vthata.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace
{

const QString &tarihParametresi()
{
    static const QString name = QStringLiteral("tarih");
    return name;
}

} // namespace

Tanaekranform::Tanaekranform(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Tanaekranform"));
    setAccessibleName(objectName());
    setWindowTitle(QStringLiteral("Velorin - Tavlora"));
    resize(1120, 725);
    kurPencere();
    bagla();

    m_saat = new QTimer(this);
    m_saat->setInterval(1000);
    connect(m_saat, &QTimer::timeout, this, &Tanaekranform::saatGuncelle);
    saatGuncelle();
    m_saat->start();

    FormCreate();
    // Opening the pending list has counted already, unless that count failed.
    connect(m_desk, &CallDesk::bekleyenlerYenilendi, this, [this] {
        if (m_sayacEski)
            sayaclariGuncelle();
    });
}

Tanaekranform::~Tanaekranform()
{
    if (!m_kapandi) {
        m_kapandi = true;
        guarded([this] { FormClose(); });
    }
}

namespace
{

// A refresh the operator did not ask for (the counters, the pending list): while the server is
// away the desk's banner says so, and no box interrupts the work.
template<typename Fn>
void arkaPlanda(Fn &&fn)
{
    try {
        fn();
    } catch (const DbError &e) {
        if (!baglantiHatasi(e))
            guarded([&] { throw e; });
    } catch (const AppError &) {
        guarded([&] { throw; });
    }
}

} // namespace

void Tanaekranform::bagla()
{
    // A data change of any of the five data sources: a record move, an open or reload, an edited
    // field. Counters 1 and 2 count calls, which only a new result, a stored or a deleted row can
    // change; a record move or a keystroke in a field shows the current call again and keeps the
    // counts, so that typing and moving through a list never wait for a count of every call.
    // A dataset that has just closed has no data to show.
    Tdm &d = dm();
    for (Dataset *ds :
        { &d.gelencagriquery, &d.musteriquery, &d.siparislerquery, &d.subelerquery, &d.siparisdetayquery }) {
        const auto eskidi = [this] { m_sayacEski = true; };
        connect(ds, &Dataset::reset, this, eskidi);
        connect(ds, &Dataset::rowInserted, this, eskidi);
        connect(ds, &Dataset::rowRemoved, this, eskidi);
        connect(ds, &Dataset::stateChanged, this, eskidi);
        connect(ds, &Dataset::dataChanged, this, [this, ds](const QString &) {
            if (!ds->isOpen())
                return;
            numarayiGoster();
            if (m_sayacEski && !m_sayacPlanli) {
                // One ring opens several of these results in a row: the counters are counted
                // once, when the action that changed them is done.
                m_sayacPlanli = true;
                QTimer::singleShot(0, this, [this] {
                    m_sayacPlanli = false;
                    if (m_sayacEski)
                        arkaPlanda([this] { DataSource1DataChange(); });
                });
            }
        });
    }

    connect(AdvOfficePager1, &QTabWidget::currentChanged, this, [this](int index) {
        if (AdvOfficePager1->widget(index) == AdvOfficePage1)
            guarded([this] { AdvOfficePage1Show(); });
    });
    connect(XiButton4, &QPushButton::clicked, this, [this] { guarded([this] { XiButton4Click(); }); });

    const auto tikla = [this](QToolButton *b, void (Tanaekranform::*handler)()) {
        connect(b, &QToolButton::clicked, this,
            [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    tikla(AdvGlowButton1, &Tanaekranform::AdvGlowButton1Click);
    tikla(AdvGlowButton2, &Tanaekranform::AdvGlowButton2Click);
    tikla(AdvGlowButton3, &Tanaekranform::AdvGlowButton3Click);
    tikla(AdvGlowButton4, &Tanaekranform::AdvGlowButton4Click);
    tikla(AdvGlowButton8, &Tanaekranform::AdvGlowButton8Click);

    const auto menu = [this](QAction *a, void (Tanaekranform::*handler)()) {
        connect(a, &QAction::triggered, this,
            [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    menu(Kullanclemleri1, &Tanaekranform::Kullanclemleri1Click);
    menu(Yedekleme1, &Tanaekranform::Yedekleme1Click);

    const auto rapor = [this](QAction *a, const QString &path) {
        connect(
            a, &QAction::triggered, this, [this, path] { guarded([this, path] { raporTasarla(path); }); });
    };
    rapor(MteriListesi1, QStringLiteral("raporlar/musteriler.fr3"));
    rapor(arListesi1, QStringLiteral("raporlar/gelencagrilar.fr3"));
    rapor(SipariFormu1, QStringLiteral("raporlar/siparismakbuzu.fr3"));
    rapor(GunSonu1, QStringLiteral("raporlar/gunsonu.fr3"));
}

void Tanaekranform::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    m_saat->start();
    FormShow();
}

void Tanaekranform::FormShow()
{
    // 1. The settings accessor, kept for the rest of the run. A file that is there but cannot
    // be read fails; a missing one is no error (every read gives its default).
    if (!m_ayarlar) {
        const QString path = programklasoru() + QStringLiteral("velorin.ini");
        QFile f(path);
        if (f.exists() && !f.open(QIODevice::ReadOnly))
            ui().message(QStringLiteral("Sistem ayarlarına erişilemedi"), QStringLiteral("Hata !"));
        else
            m_ayarlar = std::make_unique<IniFile>(path);
    }

    if (m_ayarlar) {
        m_desk->setFisGecmisi(m_ayarlar->readInteger(QStringLiteral("Program"), QStringLiteral("fisgecmis"), 0) == 1);
        m_zilSesi = m_ayarlar->readInteger(QStringLiteral("Program"), QStringLiteral("zilsesi"), 0) == 1;
    }

    // 2. The automatic backup.
    guarded([this] { otomatikYedekKontrol(); });

    // 3-5. Idle, today's pending calls, the counters. A failed step keeps the previous content.
    m_desk->basla();
    arkaPlanda([this] { m_desk->gelencagrirefresh(); });
    arkaPlanda([this] { sayaclariGuncelle(); });

    // 6. The caller-ID box on the port named in the settings.
    cmbPort->setCurrentText(
        m_ayarlar ? m_ayarlar->readString(QStringLiteral("Baglanti"), QStringLiteral("cihaz")) : QString());
    guarded([this] { btnOpenClick(); });

    // 7. The signed-in user in the title.
    const QString adsoyad
        = dm().usertable.isOpen() ? dm().usertable.asString(QStringLiteral("adsoyad")) : QString();
    setWindowTitle(windowTitle() + QStringLiteral(" - Kullanıcı= ") + adsoyad);
    pnlBilgi->setText(QStringLiteral("Kullanıcı: ") + adsoyad);
}

// All six counters in one round trip: the totals are kept by the server, today's are counted
// through the date indexes, so a change anywhere costs the same at any size.
void Tanaekranform::sayaclariGuncelle()
{
    const Sayaclar::Degerler d = Sayaclar::oku(dm().istatistikquery, Clock::today());
    QLabel *const etiketler[] = { Label6, Label9, Label10, Label12, Label21, Label22 };
    for (int i = 0; i < 6; ++i)
        etiketler[i]->setText(Sayaclar::etiket(i + 1, d[size_t(i)]));
    m_sayacEski = false;
    // The charts follow the data as the counters do, while they are on screen.
    grafikleriYenile();
}

QString Tanaekranform::istatistik(int n)
{
    if (n < 1 || n > 6)
        throw AppError(QStringLiteral("Geçersiz sayaç: %1").arg(n));
    return Sayaclar::etiket(n, Sayaclar::oku(dm().istatistikquery, Clock::today())[size_t(n - 1)]);
}

void Tanaekranform::DataSource1DataChange()
{
    sayaclariGuncelle();
    numarayiGoster();
}

// The number of the current call on the display; with an empty list the display keeps its text.
void Tanaekranform::numarayiGoster()
{
    // While a call is served the display keeps its number, whatever rings meanwhile.
    if (m_desk->islemde() && !m_desk->aktifNumara().isEmpty()) {
        RzLEDDisplay1->setText(m_desk->aktifNumara());
        return;
    }
    const Dataset &g = dm().gelencagriquery;
    if (g.isOpen() && g.recordCount() > 0)
        RzLEDDisplay1->setText(g.asString(QStringLiteral("telefon")));
}

void Tanaekranform::AdvOfficePage1Show()
{
    Dataset &q = dm().siparisdetayquery;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral(" select * from siparisdetay where id is not null "));
    q.open();
    grafikleriYenile();
}

void Tanaekranform::XiButton4Click()
{
    Dataset &q = dm().siparisdetayquery;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral(" select * from siparisdetay where id is not null "));
    const QString filtre = suiComboBox1->currentText();
    if (filtre == QStringLiteral("BEKLEYEN SİPARİŞLER")) {
        // An order stored without a state waits too: no list would show it otherwise.
        q.addSql(QStringLiteral(" and (durum is null or durum <> \"TESLİM EDİLDİ\")"));
    } else if (filtre == QStringLiteral("TESLİM EDİLENLER")) {
        q.addSql(QStringLiteral(" and durum = \"TESLİM EDİLDİ\""));
    } else if (filtre == QStringLiteral("İPTAL EDİLENLER")) {
        q.addSql(QStringLiteral(" and durum = \"İPTAL EDİLDİ\""));
    } else if (filtre == QStringLiteral("BUGÜN TESLİM")) {
        q.addSql(QStringLiteral(" and teslimtarihi= :tarih"));
        q.setParam(tarihParametresi(), TarihSet(Clock::today()));
    }
    q.open();
}

bool Tanaekranform::cikisOnayi()
{
    // A customer or an order being typed goes only when the operator says so.
    if (!dm().musteriquery.isEditing() && !dm().siparislerquery.isEditing())
        return true;
    return ui().yesNo(KayitFormu::kaydedilmemisSorusu(), UiServices::applicationTitle());
}

void Tanaekranform::AdvGlowButton8Click()
{
    if (!cikisOnayi())
        return;
    m_cikisOnaylandi = true;
    ProgramSonu::bitir();
    reject();
}

void Tanaekranform::reject()
{
    // The close box: the same question as "Programdan Çıkış".
    if (!m_cikisOnaylandi && !m_kapandi && !cikisOnayi())
        return;
    m_cikisOnaylandi = true;
    QDialog::reject();
}

void Tanaekranform::done(int result)
{
    if (!m_kapandi) {
        m_kapandi = true;
        guarded([this] { FormClose(); });
    }
    m_saat->stop();
    QDialog::done(result);
}

// Esc does not close the operator's desk; it is closed by its close box or "Programdan Çıkış".
// On the order sheet it is the ✗, with its question.
void Tanaekranform::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (RzGroupBox3->isVisible() && dm().siparislerquery.isEditing())
            suiDBNavigator1->trigger(DbNavigator::Action::Cancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tanaekranform::saatGuncelle()
{
    const QDateTime simdi = Clock::now();
    pnlTarih->setText(simdi.date().toString(QStringLiteral("d.MM.yyyy")));
    pnlSaat->setText(simdi.time().toString(QStringLiteral("hh:mm:ss")));
#ifdef Q_OS_WIN
    pnlNum->setText((GetKeyState(VK_NUMLOCK) & 1) ? QStringLiteral("NUM") : QString());
    pnlCaps->setText((GetKeyState(VK_CAPITAL) & 1) ? QStringLiteral("CAPS") : QString());
#endif
    // Elsewhere Qt cannot tell the lock keys' state; the two panels stay empty.
}
