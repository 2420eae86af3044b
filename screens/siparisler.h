#pragma once

#include <QDialog>

class Dataset;
class DateEdit;
class DbComboBox;
class DbDateEdit;
class DbGrid;
class DbLineEdit;
class DbLookupComboBox;
class DbMemo;
class DbNavigator;
class GroupBox;
class CallState;
class Report;

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// "Siparişler Ekranı": every order through the order detail view, narrowed by state, payment
// type, branch and a date range; the receipt of one order; and the floating panel that corrects
// one order. Created anew for one modal showing from the main screen's toolbar.
//
// The panel edits the shared order dataset, whose hooks finish an order on the main screen
// (receipt and reset). It never shares an unsaved record with the main screen's quick order: the
// panel is bound to the dataset only while its own edit is pending, an edit is refused while the
// main screen is handling a call, and a call that rings during the edit only waits in the pending
// list (call registration leaves an unsaved order alone).
class Tsiparisform : public QDialog
{
    Q_OBJECT

public:
    // cagri: the desk's call state, which guards the edit panel; rapor: the report object that
    // prints the receipt (the main screen's).
    explicit Tsiparisform(const CallState &cagri, Report &rapor, QWidget *parent = nullptr);
    ~Tsiparisform() override;

    // Every order, newest first; the branch filter filled from the branches.
    void FormShow();
    // "Listele": the list from the filters.
    void XiButton4Click();
    // "Siparişi Yazdır": the receipt of the selected order.
    void SipariiYazdr1Click();
    // "Siparişi Düzenle": the selected order into the edit panel.
    void SipariiDzenle1Click();
    // After the panel's Post or Cancel: hide the panel, every order again.
    void suiDBNavigator1Click();
    // Drops an unsaved edit of the panel and lets go of the work query.
    void FormClose();

    // The panel's own edit of the order dataset is pending.
    bool duzenlemede() const { return m_duzenlemede; }

    // Filters.
    GroupBox *RzGroupBox1 = nullptr; // "İşlemler Menüsü"
    QComboBox *suiComboBox1 = nullptr; // state
    QComboBox *suiComboBox2 = nullptr; // payment
    QComboBox *suiComboBox3 = nullptr; // branch
    DateEdit *RzDateTimeEdit1 = nullptr;
    DateEdit *RzDateTimeEdit2 = nullptr;
    QComboBox *RzComboBox1 = nullptr; // "TARİHSİZ" / "TARİHLİ"
    QComboBox *RzComboBox2 = nullptr; // "İŞLEM TARİHİ" / "TESLİM TARİHİ"
    QLineEdit *suiedit1 = nullptr;    // customer's name or phone
    QPushButton *XiButton4 = nullptr; // "Listele"

    // Under the list: how many orders it holds and their total amount.
    QLabel *lblToplam = nullptr;

    // The list and its popup menu.
    DbGrid *DBAdvGrid3 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *SipariiYazdr1 = nullptr;
    QAction *SipariiDzenle1 = nullptr;

    // The edit panel "SİPARİŞ DÜZENLEME İŞLEMİ".
    QFrame *AdvSmoothPanel1 = nullptr;
    DbMemo *aciklama = nullptr;
    DbComboBox *odemeturu = nullptr;
    DbLookupComboBox *sube = nullptr;
    DbLineEdit *tutar = nullptr;
    DbComboBox *durum = nullptr;
    DbDateEdit *teslimtarihi = nullptr;
    DbLineEdit *teslimsaati = nullptr;
    DbNavigator *suiDBNavigator1 = nullptr; // Post, Cancel

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void kur();
    QWidget *kurFiltreler();
    void kurPanel(QWidget *sayfa);
    // Binds the panel's controls and navigator to the order dataset, or to nothing.
    void paneliBagla(Dataset *siparisler);
    // The list of every order, newest first.
    void tumSiparisler();
    // Ends the panel's own edit: the panel lets go of the order dataset.
    void duzenlemeBitti();
    // The total row, counted by the server for the list as it now stands.
    void toplamGuncelle();

    const CallState &m_cagri;
    Report &m_rapor;
    bool m_duzenlemede = false;
    bool m_gosterildi = false;
    bool m_kapandi = false;
};
