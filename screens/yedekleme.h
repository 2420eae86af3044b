#pragma once

#include "kayitformu.h"

class IniFile;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// "YEDEKLEME ": the backup folder, the day count, the option boxes, a backup on demand, the
// folder's backups newest first, their check and the restore. Opened from the main screen's
// "Ayarlar" menu, item "Yedekleme"; reads and writes the settings through the main screen's
// settings accessor.
class Tyedeklemeform : public KayitFormu
{
    Q_OBJECT

public:
    explicit Tyedeklemeform(IniFile *ayarlar, QWidget *parent = nullptr);

    void XiButton3Click(); // "YÜKLEME SEÇ"
    void RzCheckBox1Click(); // "Otomatik Yedekleme"
    void RzCheckBox2Click(); // "Web Yedekleme"
    void RzCheckBox3Click(); // "Sıkıştır"
    void XiButton1Click(); // "YEDEKLE"
    void XiButton2Click(); // "GERİ YÜKLE"
    void XiButton4Click(); // "DOĞRULA"
    // Fills YedekListesi with the backups of the folder in RzEdit1, newest first.
    void yedekListesiniDoldur();

    QTabWidget *AdvOfficePager1 = nullptr;
    QLineEdit *RzEdit1 = nullptr; // backup folder
    QPushButton *XiButton3 = nullptr;
    QCheckBox *RzCheckBox1 = nullptr;
    QCheckBox *RzCheckBox2 = nullptr;
    QCheckBox *RzCheckBox3 = nullptr; // compressed backups
    QLineEdit *RzEdit2 = nullptr; // day count
    QLabel *Label1 = nullptr;
    QGroupBox *RzGroupBox1 = nullptr;
    QLineEdit *RzEdit3 = nullptr; // date of the last backup
    QPushButton *XiButton1 = nullptr;
    QPushButton *XiButton2 = nullptr;
    QPushButton *XiButton4 = nullptr;
    QTreeWidget *YedekListesi = nullptr; // the folder's backups

protected:
    void FormShow() override;

private:
    IniFile &ayarlar();
    // The backup selected in the list, else one chosen in the open-file dialog; empty when none.
    QString yedekSec();

    IniFile *m_ayarlar;
};
