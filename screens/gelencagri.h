#pragma once

#include "kayitformu.h"

class DateEdit;
class DbGrid;
class DbLineEdit;
class QAction;
class QComboBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QTabWidget;
class RadioGroup;
class Report;

// "GELEN ÇAĞRI İŞLEMLERİ": every stored call with the caller's name and the branch in
// gelencagridetayquery, filtered by kind of caller, outcome and a date range; the list prints
// as shown, and single calls are deleted. Created anew for one modal showing.
class Tgelencagriform : public KayitFormu
{
    Q_OBJECT

public:
    // rapor: the report object that prints the call list (the main screen's).
    explicit Tgelencagriform(Report &rapor, QWidget *parent = nullptr);

    // "Listele": the calls of the chosen filters, newest first.
    void XiButton1Click();
    // "Yazdır" (Ctrl+P on the list).
    void Yazdr1Click();
    // "Sil" (Ctrl+D on the list).
    void Sil1Click();

    QTabWidget *RzPageControl1 = nullptr; // page "GELEN TÜM ÇAĞRILAR"
    QGroupBox *RzGroupBox1 = nullptr; // "Listeleme"
    RadioGroup *RadioGroup1 = nullptr; // "Liste Türleri"
    RadioGroup *RadioGroup2 = nullptr; // "Çağrı Türleri"
    DateEdit *RzDateTimeEdit1 = nullptr;
    DateEdit *RzDateTimeEdit2 = nullptr;
    QComboBox *RzComboBox1 = nullptr; // "TARİHSİZ" / "TARİHLİ"
    QPushButton *XiButton1 = nullptr;
    DbGrid *DBAdvGrid1 = nullptr;
    DbLineEdit *DBEdit1 = nullptr; // hidden: the current call's number
    QMenu *PopupMenu1 = nullptr;
    QAction *Yazdr1 = nullptr;
    QAction *Sil1 = nullptr;

Q_SIGNALS:
    // A call was double-clicked: the desk takes it up once the screen is closed.
    void cagriSecildi(int cagriId);

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QWidget *kurListeleme();

    Report &m_rapor;
};
