#pragma once

#include "dbnavigator.h"
#include "kayitformu.h"

class DbGrid;
class DbLineEdit;
class FieldLink;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Ürün Kartları": the product cards in the shared work query islemquery: a search over name,
// short code and category, the bound fields of the current product with its price as a
// Turkish amount, the record navigator and the list. Changes need the write right of
// "Ürün İşlemleri"; a product used in past orders is made inactive instead of being deleted.
// Created anew for one modal showing.
class Turunform : public KayitFormu
{
    Q_OBJECT

public:
    explicit Turunform(QWidget *parent = nullptr);
    ~Turunform() override;

    // "Listele": the products whose name, short code or category contains the search text.
    void XiButton1Click();
    // Runs before every navigator action; false drops the action.
    bool suiDBNavigator1BeforeAction(DbNavigator::Action action);

    // Search group "Ürün Arama".
    QLineEdit *suiedit1 = nullptr;
    QPushButton *XiButton1 = nullptr;
    // Page "ÜRÜN KARTLARI".
    QTabWidget *RzPageControl1 = nullptr;
    DbLineEdit *urunadi = nullptr;
    DbLineEdit *kategori = nullptr;
    QLineEdit *fiyat = nullptr; // the price as a Turkish amount ("1.250,50")
    DbLineEdit *kisakod = nullptr;
    QCheckBox *aktif = nullptr;
    DbNavigator *suiDBNavigator1 = nullptr;
    DbGrid *DBAdvGrid1 = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QWidget *kurAramaGrubu();
    QWidget *kurKayitSayfasi();
    void listele(const QString &aranan);
    void fiyatGoster();
    void fiyatYazildi(const QString &text);
    void aktifGoster();
    bool kaydetmedenOnce();
    bool silmedenOnce();

    FieldLink *m_fiyatBag = nullptr;
    FieldLink *m_aktifBag = nullptr;
};
