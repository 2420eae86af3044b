#pragma once

#include "dbnavigator.h"
#include "kayitformu.h"

class DbGrid;
class DbLineEdit;
class QTabWidget;

// "Şubeler Ekranı": the branch table in the shared work query islemquery: the list, the bound
// name and the record navigator. Created anew for one modal showing.
class Tsubeform : public KayitFormu
{
    Q_OBJECT

public:
    explicit Tsubeform(QWidget *parent = nullptr);

    // Page "ŞUBE İŞLEMLERİ".
    QTabWidget *RzPageControl1 = nullptr;
    DbLineEdit *suiDBEdit1 = nullptr; // subeadi
    DbNavigator *suiDBNavigator1 = nullptr;
    DbGrid *DBAdvGrid1 = nullptr;

    // Insert, edit, delete and storing need the write right; a branch that orders use stays.
    bool suiDBNavigator1BeforeAction(DbNavigator::Action action);

protected:
    void FormShow() override;
    void FormClose() override;
};
