#pragma once

#include "callerframe.h"
#include "dataset.h"

#include <QObject>
#include <QString>

class Tdm;

// What a record screen may know of the desk: whether a call is being handled and which.
class CallState
{
public:
    virtual ~CallState() = default;
    // A call is being handled: its order or its new customer is open on the desk.
    virtual bool islemde() const = 0;
    // The key of the call being handled (cagrilar.id); 0 when none was taken up.
    virtual int aktifcagri() const = 0;
};

// The operator's desk without its window: it registers calls (telkaydet), keeps the call in
// progress and walks the quick order through its phases. The main screen shows the phases and
// calls the actions; everything here also runs without a screen.
//
// The lookup, the insert of a call and the call updates run on a dataset of the desk's own,
// never on the shared work query, so a ring leaves a record screen's list and unsaved edit alone.
class CallDesk : public QObject, public CallState
{
    Q_OBJECT

public:
    enum class Faz {
        Bos, // idle: the pending calls can be taken up
        YeniMusteri, // an unknown caller: a blank customer record with the number
        Siparis, // a known (or just saved) customer: a new order on the sheet
    };
    Q_ENUM(Faz)

    explicit CallDesk(Tdm &dm, QObject *parent = nullptr);
    ~CallDesk() override;

    bool islemde() const override { return m_islemde; }
    int aktifcagri() const override { return m_aktifcagri; }
    Faz faz() const { return m_faz; }
    // Line id of the most recent ring ("L1"); stored with every call, also those typed in.
    const QString &sonhat() const { return m_sonhat; }

    // --- actions ---------------------------------------------------------------------------
    // A ring from the box: the line is kept and the call registered (mode 1).
    void zil(const CallerIdFrame &frame);
    // Registers a call. Mode 1 stores a new call first (a ring or a number typed in); mode 2
    // takes up a call already stored, the current row of the pending list. When no call is
    // being handled, the caller comes up: a known customer with a new order, or a blank customer
    // record. Throws DbError when the database fails.
    void telkaydet(const QString &numara, int mod);
    // Today's unanswered calls into the pending list (gelencagriquery), newest first.
    void gelencagrirefresh();
    // The new caller's record, typed in on the desk, is stored; then the order sheet comes up.
    void musteriyiKaydet();
    // The current call's order sheet: the branches, the customer's orders, a new order for the
    // call; the call counts as answered from now on.
    void siparisbaslat();
    // "KAYIT İPTAL": the call is marked cancelled, the unsaved customer and order go.
    void kayitIptal();
    // An order was saved or dropped (here or on the orders screen): its receipt, then idle.
    void siparisbitir();
    // The program is starting: idle.
    void basla();

Q_SIGNALS:
    void fazDegisti(CallDesk::Faz faz);
    // The pending list was read again (its counts may have changed).
    void bekleyenlerYenilendi();
    // The finished order's rows are in siparisdetayquery: print its receipt now.
    void makbuzYazdir();

private:
    void fazaGec(Faz faz);
    void beklemeyeDon();
    // Marks the current call with a state and the current customer's key.
    void cagriguncelle(const QString &durum);
    QString musteriBul(const QString &numara);

    Tdm &m_dm;
    Dataset m_cagriquery;
    Faz m_faz = Faz::Bos;
    bool m_islemde = false;
    int m_aktifcagri = 0;
    QString m_sonhat;
    bool m_siparisbitirKapali = false; // set while "KAYIT İPTAL" drops the unsaved order
};
