#pragma once

#include "calldesk.h"
#include "dbnavigator.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <memory>

class Dataset;
class IniFile;
class Report;
class CallerIdLink;
struct CallerIdFrame;

class DbComboBox;
class DbDateEdit;
class DbGrid;
class DbLineEdit;
class DbLookupComboBox;
class DbMemo;
class DbNavigator;
class GecmisPaneli;
class GroupBox;
class GunGrafikleri;
class HatPanosuWidget;
class LedDisplay;

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolButton;
class QKeyEvent;
class QWidget;

// The operator's desk: the toolbar band, the left bar with the dashboard counters and the
// caller-ID group, the quick order page with the pending calls, the order information page
// and the status bar. Created by the login screen after a sign-in and shown modally; closing
// it ends the program.
//
// One file per facet: anaekran.cpp (window, dashboard, navigation), anaekran_layout.cpp (the
// controls), anaekran_menu.cpp (toolbar and menu actions of the record screens),
// anaekran_yedek.cpp (automatic backup check), anaekran_cihaz.cpp (caller-ID link),
// anaekran_cagri.cpp (call registration), anaekran_siparis.cpp (quick order).
class Tanaekranform : public QDialog
{
    Q_OBJECT

public:
    explicit Tanaekranform(QWidget *parent = nullptr);
    ~Tanaekranform() override;

    // The desk this window shows.
    CallDesk &desk() { return *m_desk; }
    const CallDesk &desk() const { return *m_desk; }
    // The link to the caller-ID box.
    CallerIdLink &link() { return *comPort; }

    // The settings accessor of the main screen ("velorin.ini" in the program folder), open from
    // the first showing to the end of the run; null before. The backup code uses it too.
    IniFile *ayarlar() const { return m_ayarlar.get(); }

    // The report object of the main screen with the program's report datasets (frxsiparismakbuzu,
    // frxmusteriler, frxgelencagrilar, frxkullanici); made on first use. Record screens print
    // with it.
    Report &frxReport1();

    // The start sequence; runs when the window is shown.
    void FormShow();
    // The label text of dashboard counter n (1..6), counted by the server.
    QString istatistik(int n);
    // The six counters and the number display, after any data change of the five data sources.
    void DataSource1DataChange();

    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // --- window, dashboard, navigation ----------------------------------------------------
    // The information page came to the front: every order.
    void AdvOfficePage1Show();
    // "Listele": the orders of the selected filter.
    void XiButton4Click();
    // "Programdan Çıkış".
    void AdvGlowButton8Click();
    // The "Raporlar" menu: the report designer on a template under the program folder.
    void raporTasarla(const QString &relativePath);

    // --- toolbar and menu items of the record screens (anaekran_menu.cpp) -----------------
    void AdvGlowButton1Click(); // "Müşteriler"
    void AdvGlowButton2Click(); // "Siparişler"
    void AdvGlowButton3Click(); // "Çağrılar"
    void AdvGlowButton4Click(); // "Şubeler"
    void Kullanclemleri1Click(); // "Kullanıcı İşlemleri"
    void Yedekleme1Click(); // "Yedekleme"

    // --- automatic backup (anaekran_yedek.cpp) ---------------------------------------------
    // Step 2 of the start: takes a backup when one is due.
    void otomatikYedekKontrol();

    // --- caller-ID link (anaekran_cihaz.cpp) -----------------------------------------------
    // Creation of the screen: lists the system's serial ports, connects the facets' controls.
    void FormCreate();
    void btnOpenClick();
    void btnCloseClick();
    // Closing of the screen: closes an open port.
    void FormClose();
    void comPortOpen();
    void comPortClose();
    void comPortRxChar();
    // A frame as it came: into the log; a ring's number onto the display.
    void cerceveGoster(const QByteArray &raw);
    void zilGoster(const CallerIdFrame &frame);

    // --- manual entry and pending calls (anaekran_cagri.cpp) -------------------------------
    void cagriBagla(); // connects the manual entry and "İŞLEM YAP" (from FormCreate)
    // Key filter of the manual number box; true when the key is swallowed.
    bool suiEdit1KeyPress(QKeyEvent *event);
    void XiButton3Click(); // "Manuel İşlem Yap"
    void XiButton1Click(); // "İŞLEM YAP"
    void XiButton6Click(); // "Seç"

    // --- quick order (anaekran_siparis.cpp) ------------------------------------------------
    void siparisBagla(); // connects the customer group and the desk's phases (from FormCreate)
    void XiButton2Click(); // "Müşteriyi Kaydet"
    void XiButton5Click();
    // The order sheet's KAYDET checks the order first; its ✗ asks before dropping what was typed.
    bool suiDBNavigator1BeforeAction(DbNavigator::Action action); // "KAYIT İPTAL"
    // Shows a phase of the desk: which groups are visible and which can be edited.
    void fazGoster(CallDesk::Faz faz);
    // The finished order's receipt.
    void makbuzYazdir();

    // --- keyboard and the ring notice (anaekran_klavye.cpp) ---------------------------------
    // F2 / Ctrl+S, the double click on a waiting call, the readable last call (from FormCreate).
    void klavyeBagla();
    // Where the cursor goes when a phase comes up: a new caller's name, a known caller's order.
    void odakGoster(CallDesk::Faz faz);
    // F2 and Ctrl+S: saves what the page is taking, the new customer or the order.
    void kaydetTusu();
    // Takes up a stored call by its key (the calls screen's double click); says so when the
    // desk is busy with another.
    void cagriyiAc(int cagriId);
    // A ring while another window is in front: a notice in that window, the taskbar flashes.
    void zilDuyur(const CallerIdFrame &frame);

    // --- line board, caller's story, repeat order, the day in charts (anaekran_masa.cpp) ----
    void masaBagla(); // from FormCreate
    // The caller's story beside the sheet for the phase that came up.
    void gecmisGoster(CallDesk::Faz faz);
    // "Son Siparişi Tekrarla" (F5) or a double click in the story: that order's text, payment
    // type and branch on the new order, its product lines at today's prices.
    void siparisiTekrarEt(int siparisId);
    // The information page's charts, when the page is in front.
    void grafikleriYenile();

    // --- controls --------------------------------------------------------------------------
    // Toolbar band.
    QToolButton *AdvGlowButton1 = nullptr; // "Müşteriler"
    QToolButton *AdvGlowButton2 = nullptr; // "Siparişler"
    QToolButton *AdvGlowButton3 = nullptr; // "Çağrılar"
    QToolButton *AdvGlowButton6 = nullptr; // "Ürün Kartları"
    QToolButton *AdvGlowButton4 = nullptr; // "Şubeler"
    QToolButton *AdvGlowButton5 = nullptr; // "Ayarlar"
    QToolButton *AdvGlowButton7 = nullptr; // "Raporlar"
    QToolButton *AdvGlowButton8 = nullptr; // "Programdan Çıkış"
    QMenu *PopupMenu1 = nullptr;
    QAction *Kullanclemleri1 = nullptr;
    QAction *Yedekleme1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *MteriListesi1 = nullptr;
    QAction *arListesi1 = nullptr;
    QAction *SipariFormu1 = nullptr;
    QAction *GunSonu1 = nullptr; // "Gün Sonu Raporu"

    // Left bar, group "Bilgilendirme".
    QLabel *Label6 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label12 = nullptr;
    QLabel *Label21 = nullptr;
    QLabel *Label22 = nullptr;

    // Left bar, group "Çağrı Cihazı Durumu": the device link and the manual entry.
    QLabel *Label7 = nullptr; // "Port"
    QComboBox *cmbPort = nullptr;
    QPushButton *btnOpen = nullptr;
    QPushButton *btnClose = nullptr;
    QLabel *Label11 = nullptr; // "Baudrate: 38400"
    QLabel *pnlCTS = nullptr;
    QLabel *pnlDSR = nullptr;
    QLabel *pnlOn = nullptr;
    QLabel *Label8 = nullptr; // status line of the link
    QLabel *lblSonCagri = nullptr; // the last ring, readable: "L1 · 05321234567 · 13:31"
    QLabel *lblCihazKaydi = nullptr; // "Cihaz kaydı", above the raw frame
    QPlainTextEdit *memLog = nullptr;
    QLineEdit *suiEdit1 = nullptr; // manual number
    QPushButton *XiButton6 = nullptr; // "Seç"
    QPushButton *XiButton3 = nullptr; // "Manuel İşlem Yap"

    // Pages.
    QTabWidget *AdvOfficePager1 = nullptr;
    QWidget *AdvOfficePage2 = nullptr; // "HIZLI SİPARİŞ EKRANI"
    QWidget *AdvOfficePage1 = nullptr; // "Hızlı Sipariş  Bilgi Ekranı"

    // Quick order page.
    HatPanosuWidget *hatPanosu = nullptr; // L1..L4
    GecmisPaneli *gecmisPaneli = nullptr; // the caller's story
    LedDisplay *RzLEDDisplay1 = nullptr;
    QPushButton *XiButton1 = nullptr; // "İŞLEM YAP"
    GroupBox *RzGroupBox1 = nullptr; // "İŞLEM BEKLEYEN ÇAĞRILAR"
    DbGrid *DBAdvGrid1 = nullptr;
    GroupBox *RzGroupBox2 = nullptr; // "Müşteri İşlemleri"
    DbLineEdit *suiDBEdit1 = nullptr; // adisoyadi
    DbLineEdit *suiDBEdit2 = nullptr; // telefon1
    DbLineEdit *suiDBEdit3 = nullptr; // telefon2
    DbLineEdit *suiDBEdit4 = nullptr; // adres1
    DbLineEdit *suiDBEdit5 = nullptr; // adres2
    QPushButton *XiButton2 = nullptr; // "Müşteriyi Kaydet"
    QPushButton *XiButton5 = nullptr; // "KAYIT İPTAL"
    GroupBox *RzGroupBox4 = nullptr; // "Sipariş Listesi"
    DbMemo *suiDBMemo1 = nullptr; // aciklama
    GroupBox *RzGroupBox3 = nullptr; // "Yeni Sipariş Fişi"
    DbComboBox *suiDBComboBox1 = nullptr; // odemeturu
    DbLookupComboBox *suiDBLookupComboBox1 = nullptr; // sube
    DbLineEdit *suiDBEdit7 = nullptr; // tutar
    DbComboBox *suiDBComboBox2 = nullptr; // durum
    DbDateEdit *RzDBDateTimeEdit1 = nullptr; // teslimtarihi
    DbLineEdit *suiDBEdit8 = nullptr; // teslimsaati
    DbNavigator *suiDBNavigator1 = nullptr; // Post, Cancel

    // Information page.
    QComboBox *suiComboBox1 = nullptr; // filter
    QPushButton *XiButton4 = nullptr; // "Listele"
    DbGrid *DBAdvGrid3 = nullptr;
    QTabWidget *bilgiSekmeleri = nullptr; // "Sipariş Listesi", "Günün Grafikleri"
    GunGrafikleri *gunGrafikleri = nullptr;

    // Status bar.
    QStatusBar *AdvOfficeStatusBar1 = nullptr;
    QLabel *pnlNum = nullptr;
    QLabel *pnlCaps = nullptr;
    QLabel *pnlTarih = nullptr;
    QLabel *pnlSaat = nullptr;
    QLabel *pnlBilgi = nullptr;
    // Shown while the database cannot be reached: how many rings wait in the journal.
    QLabel *kesintiBandi = nullptr;

    CallDesk *m_desk = nullptr;
    void kesintiGoster();
    CallerIdLink *comPort = nullptr;

    // anaekran_layout.cpp
    void kurPencere();
    QWidget *kurAracBandi();
    QWidget *kurSolCubuk();
    QWidget *kurHizliSiparisSayfasi();
    QWidget *kurBilgiSayfasi();
    void kurDurumCubugu();

    void saatGuncelle();
    void bagla();
    void sayaclariGuncelle();
    void numarayiGoster();

    std::unique_ptr<IniFile> m_ayarlar;
    // The report object is made on first use and deleted where its type is known.
    struct RaporSilici {
        void operator()(Report *r) const;
    };
    std::unique_ptr<Report, RaporSilici> m_rapor;
    QTimer *m_saat = nullptr;
    QString m_baslik;
    bool m_kapandi = false;
    bool m_cikisOnaylandi = false;
    bool m_zilSesi = false; // [Program] zilsesi=1: a ring also sounds
    // Asks before unsaved work on the page goes; true when there is none or the operator agrees.
    bool cikisOnayi();
    bool m_sayacEski = true; // counters 1 and 2 must be counted at the next data change
    bool m_sayacPlanli = false; // that count waits for the current action to finish
};
