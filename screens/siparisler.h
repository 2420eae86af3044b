#pragma once

#include "dbnavigator.h"

#include <QDialog>
#include <functional>

class Dataset;
class DateEdit;
class DbComboBox;
class DbDateEdit;
class DbGrid;
class DbLineEdit;
class DbLookupComboBox;
class DbMemo;
class GroupBox;
class Tanaekranform;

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
    // ana: the main screen, whose report object prints the receipt and whose call state guards
    // the edit panel.
    explicit Tsiparisform(Tanaekranform &ana, QWidget *parent = nullptr);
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
    // Opens only for a user with the read right of "Sipariş İşlemleri".
    int exec() override;
    // Esc and the close box: an unsaved edit of the panel goes only when the operator says so.
    void reject() override;
    // Before the panel's Post and Cancel: an incomplete order is not stored, a drop is asked.
    bool suiDBNavigator1BeforeAction(DbNavigator::Action action);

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
    // The receipt of one order.
    void makbuz(const QVariant &id);

    Tanaekranform &m_ana;
    bool m_duzenlemede = false;
    // The order dataset's own hooks, kept aside while the panel edits.
    std::function<void(Dataset &)> m_anaPost;
    std::function<void(Dataset &)> m_anaCancel;
    bool m_gosterildi = false;
    bool m_kapandi = false;
};
