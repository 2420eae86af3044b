#pragma once

#include <QDialog>
#include <QPointer>

class DbGrid;
class QLabel;
class QLineEdit;
class QPushButton;

// "Müşteri Arama Formu": finds a customer by a piece of the name or of a phone number while a
// call is taken by hand, and hands the chosen customer's first phone number to the main
// screen's manual number box. It registers nothing. Created anew for one modal showing.
class Tmusteriaraform : public QDialog
{
    Q_OBJECT

public:
    // hedef: the box that receives the number (the main screen's suiEdit1).
    explicit Tmusteriaraform(QLineEdit *hedef, QWidget *parent = nullptr);
    ~Tmusteriaraform() override;

    // Every customer, in the database's order.
    void FormShow();
    // Live search over name, phone 1 and phone 2; runs on every change of the search text. A
    // text that matches very many customers lists the first Sinir of them, with a note and
    // "Tümünü Göster" (btnTumu), which lists every match.
    void XiButton1Click();
    void btnTumuClick();
    static constexpr int Sinir = 1000;
    // Hands back the current row's phone 1 and closes.
    void DBAdvGrid1DblClick();
    // Hands back the current row's phone 1 (or clears the box when the list is empty).
    void FormClose();

    QLineEdit *suiedit1 = nullptr;
    QPushButton *XiButton1 = nullptr;
    DbGrid *DBAdvGrid1 = nullptr;
    QLabel *lblSinir = nullptr;
    QPushButton *btnTumu = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sinirGoster(bool sinirli);

    QPointer<QLineEdit> m_hedef;
    bool m_gosterildi = false;
};
