#pragma once

#include <QDialog>

class DbGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTabWidget;
class QToolButton;
class YetkiModel;

// "Kullanıcı İşlemleri": the list of the people who may sign in, on the data module's
// kullanicitable. Creates a user, edits the selected one, searches by full name, and on its
// second page holds the selected user's rights. Passwords are stored as hashes and never shown.
// Created anew for one modal showing.
class Tkullaniciform : public QDialog
{
    Q_OBJECT

public:
    enum KayitModu { Yok = 0, Yeni = 1, Duzenle = 2 };

    explicit Tkullaniciform(QWidget *parent = nullptr);
    ~Tkullaniciform() override;

    void FormCreate();
    // Copies the selected user into the edit fields (the password field stays empty).
    void DataSource1DataChange();
    // "YENİ KULLANICI (F1) ", "KULLANICI DÜZENLE (F3)", "KAYDET (F2)".
    void RzGroup1Items0Click();
    void RzGroup1Items1Click();
    void RzGroup1Items2Click();
    // Stores the edit fields as a new user or into the selected one; true when stored.
    bool islemyap(int mod);
    // "Kullanıcı Sorgula": users whose full name contains the search text.
    void XiButton1Click();
    // The rights page: the selected user's rows, created on the first visit.
    void TabSheet2Show();

    // The save mode lasts for the whole run.
    static int kayitModu();
    static void setKayitModu(int mod);

    QWidget *RzGroupBar1 = nullptr;
    QWidget *RzGroup1 = nullptr;
    QWidget *RzGroup2 = nullptr;
    QToolButton *RzGroup1Items0 = nullptr;
    QToolButton *RzGroup1Items1 = nullptr;
    QToolButton *RzGroup1Items2 = nullptr;
    QLabel *Label38 = nullptr;
    QLineEdit *RzEdit28 = nullptr;
    QPushButton *XiButton1 = nullptr;
    QTabWidget *RzPageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QLineEdit *suiEdit1 = nullptr;
    QLineEdit *suiEdit2 = nullptr;
    QLineEdit *suiEdit3 = nullptr;
    QComboBox *suiComboBox1 = nullptr;
    DbGrid *suiDBGrid1 = nullptr;
    QLabel *Label39 = nullptr; // whose rights the page shows
    QTableView *suiDBGrid2 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void kur();
    QWidget *kurYanCubuk();
    QWidget *kurKullaniciSayfasi();
    QWidget *kurYetkiSayfasi();
    bool FormKeyPress(int key);
    bool kulladKullaniliyor(const QString &kulad, const QVariant &haricId);
    void yetkiSatiriniSakla();
    void yetkiSatiriDegisti(int row);

    YetkiModel *m_yetkiModel = nullptr;
    bool m_yetkiSenkron = false;
};
