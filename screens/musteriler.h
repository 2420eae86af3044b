#pragma once

#include "dataset.h"
#include "dbnavigator.h"
#include "kayitformu.h"

class DbComboBox;
class DbDateEdit;
class DbGrid;
class DbLineEdit;
class LedDisplay;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class Tanaekranform;

// "Müşteri İşlemleri": the customer table in the shared work query islemquery: the list, a
// search over name and both phones, the bound fields of the current customer, its name on an LED
// display, the record navigator and the customer list print. Created anew for one modal showing.
class Tmusteriform : public KayitFormu
{
    Q_OBJECT

public:
    // anaekran: the main screen, whose report object prints the customer list.
    explicit Tmusteriform(Tanaekranform *anaekran);

    // "Listele": the customers whose name, phone 1 or phone 2 contains the search text.
    void XiButton1Click();
    // The current customer's name on the display.
    void DataSource2DataChange();
    // "Müşterileri Yazdır" (Ctrl+P on the list).
    void MterileriYazdr1Click();
    // Runs before every navigator action; false drops the action.
    bool suiDBNavigator1BeforeAction(DbNavigator::Action action);

    // Search group "Müşteri Arama".
    QLineEdit *suiedit1 = nullptr;
    QPushButton *XiButton1 = nullptr;
    // Page "Müşteri İşlemleri ".
    QTabWidget *RzPageControl1 = nullptr;
    DbLineEdit *adisoyadi = nullptr;
    DbLineEdit *telefon1 = nullptr;
    DbLineEdit *telefon2 = nullptr;
    DbLineEdit *adres1 = nullptr;
    DbLineEdit *adres2 = nullptr;
    DbLineEdit *ilce = nullptr;
    DbLineEdit *il = nullptr;
    DbLineEdit *email = nullptr;
    DbLineEdit *vergidairesi = nullptr;
    DbLineEdit *vergino = nullptr;
    DbComboBox *cinsiyet = nullptr;
    DbDateEdit *dogumtarihi = nullptr;
    DbDateEdit *kayittarih = nullptr;
    DbLineEdit *ozelnot = nullptr;
    LedDisplay *RzLEDDisplay1 = nullptr;
    DbNavigator *suiDBNavigator1 = nullptr;
    DbGrid *DBAdvGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *MterileriYazdr1 = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QWidget *kurAramaGrubu();
    QWidget *kurKayitSayfasi();
    // A customer with orders is deleted only when the operator says so.
    bool silinsinMi();
    // A phone number that belongs to another customer is stored only when the operator says so.
    bool telefonlarUygun();

    Tanaekranform *m_anaekran;
};
