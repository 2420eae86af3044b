#pragma once

#include "callerframe.h"
#include "dataset.h"
#include "errors.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class CagriGunlugu;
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
//
// No ring is lost: each goes to the call journal (on disk) before the database, and is stored
// from there with its ring time, exactly once (the journal's key is stored with the call). While
// the server cannot be reached the desk is "kesik": rings wait in the journal, no box is shown,
// and the desk tries again every two seconds with a short connect timeout. When the server is
// back the waiting calls are stored in order and, on an idle desk, the newest is taken up.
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

    // The desk writes to the program's journal (CagriGunlugu::program()), or, when the program
    // opened none, to one in veriklasoru() that the desks of this process share.
    explicit CallDesk(Tdm &dm, QObject *parent = nullptr);
    ~CallDesk() override;

    bool islemde() const override { return m_islemde; }
    // This desk's name in cagrilar.masa, the claim on a call it has taken up.
    const QString &masa() const { return m_masa; }
    // "Bu çağrı başka bir masada işleniyor": another desk took the call up first.
    static const QString &baskaMasadaMesaji();
    int aktifcagri() const override { return m_aktifcagri; }
    // The number of the call being handled (empty when idle).
    const QString &aktifNumara() const { return m_aktifNumara; }
    Faz faz() const { return m_faz; }
    // Line id of the most recent ring ("L1"); stored with every call, also those typed in.
    const QString &sonhat() const { return m_sonhat; }

    // The server could not be reached at the last try; rings wait in the journal.
    bool kesik() const { return m_kesik; }
    // Rings in the journal not yet stored.
    int bekleyenSayisi() const;
    // When the desk last tried to reach the server (while kesik).
    QDateTime sonDeneme() const { return m_sonDeneme; }
    CagriGunlugu &gunluk() const { return *m_gunluk; }
    static constexpr int DenemeAraligiMs = 2000;
    // How often the desk looks at the server's change marker (other desks' work).
    static constexpr int IzlemeAraligiMs = 1000;
    // Looks at the change marker now; on a change an idle desk reads its pending list again
    // (keeping the selected call), a busy one only signals veriDegisti().
    void izle();

    // --- actions ---------------------------------------------------------------------------
    // A ring from the box: the line is kept and the call registered (mode 1).
    void zil(const CallerIdFrame &frame);
    // Registers a call. Mode 1 stores a new call first (a ring or a number typed in); mode 2
    // takes up a call already stored, the current row of the pending list. When no call is
    // being handled, the caller comes up: a known customer with a new order, or a blank customer
    // record. The call is claimed for this desk first: when another desk has it, nothing changes
    // and AppError(baskaMasadaMesaji()) is thrown. Throws DbError when the database fails.
    void telkaydet(const QString &numara, int mod);
    // Takes up a stored call by its key, as "İŞLEM YAP" does for the pending list's current row:
    // a double click on a call, a click on a missed line. False, and nothing changed, when a call
    // is already being handled or there is no such call; AppError(baskaMasadaMesaji()) when
    // another desk has taken it up.
    bool cagriyiAc(int cagriId);
    // Today's unanswered calls into the pending list (gelencagriquery), newest first.
    void gelencagrirefresh();
    // The new caller's record, typed in on the desk, is stored; then the order sheet comes up.
    // False when another desk registered the number meanwhile: that customer is on the desk
    // instead, and nothing was stored.
    bool musteriyiKaydet();
    // The current call's order sheet: the branches, the customer's orders, a new order for the
    // call; the call counts as answered from now on.
    void siparisbaslat();
    // "KAYIT İPTAL": the call is marked cancelled, the unsaved customer and order go.
    void kayitIptal();
    // An order was saved or dropped (here or on the orders screen): a saved one's receipt, then
    // idle. A dropped order prints nothing.
    void siparisbitir(bool kaydedildi = true);
    // "fisgecmis=1" in [Program]: the receipt lists the customer's earlier orders below the new one.
    void setFisGecmisi(bool evet) { m_fisGecmisi = evet; }
    // The program is starting: idle; rings left in the journal by the last run are stored.
    void basla();
    // Stores the journal's waiting rings, in order. Returns false when the server could not be
    // reached (the desk is then kesik and tries again by itself).
    bool bekleyenleriKaydet();

Q_SIGNALS:
    void fazDegisti(CallDesk::Faz faz);
    // The pending list was read again (its counts may have changed).
    void bekleyenlerYenilendi();
    // The finished order's rows are in siparisdetayquery: print its receipt now.
    void makbuzYazdir();
    // kesik(), bekleyenSayisi() or sonDeneme() changed.
    void kesintiDegisti();
    // Another desk (or any writer) changed calls, customers or orders while this desk was busy:
    // the counters may follow now; the pending list is read again when the desk is idle.
    void veriDegisti();

private:
    void fazaGec(Faz faz);
    // gelencagrirefresh() in the event loop's next turn, once however many ask before it runs.
    void bekleyenleriSonraYenile();
    // Runs a timer's work: an error goes to the log (a lost link starts the outage), no box.
    void arkaPlanda(const std::function<void()> &is);
    void beklemeyeDon();
    // Marks the current call with a state and the current customer's key.
    void cagriguncelle(const QString &durum);
    QString musteriBul(const QString &numara);
    // musteriyiKaydet for a caller with a number, under the number's lock: the insert, then the
    // number looked up inside the same transaction; false when another customer has it.
    bool yeniNumarayiKaydet();
    // Opens the customer dataset on the one customer `musterino` (none for "0").
    void musteriAc(const QVariant &musterino);
    // Inserts a call; with a journal key, an insert already done returns the row stored then.
    int cagriEkle(const QString &musterino, const QString &numara, const QString &hat, const QDateTime &zaman,
        const QString &kimlik);
    // Brings the caller up on an idle desk: a known customer with a new order, or a blank record.
    // A stored call is claimed first; a call another desk has claimed changes nothing here.
    enum class Alma { Alindi, Mesgul, BaskaMasada };
    Alma cagriyiAl(const QString &musterino, const QString &numara, int cagri);
    // Claims call `cagri` for this desk on the server; false when another desk has it.
    bool sahiplen(int cagri);
    // Gives the claim back while the call is still unanswered.
    void birak(int cagri);
    void kesintiBasladi(const DbError &e);
    void veritabaniDegisti();
    void yenidenDene();

    std::shared_ptr<CagriGunlugu> m_kendiGunlugu;
    CagriGunlugu *m_gunluk = nullptr;
    QTimer m_deneme;
    QTimer m_izleme;
    QString m_isaret;
    bool m_kesik = false;
    DbError m_sonHata{QString()};
    // The journal key, caller (looked up before the insert) and row of the ring stored last.
    QString m_sonKimlik;
    QString m_sonMusterino;
    int m_sonId = 0;
    QDateTime m_sonDeneme;

    Tdm &m_dm;
    QString m_masa;
    Dataset m_cagriquery;
    Faz m_faz = Faz::Bos;
    bool m_islemde = false;
    QTimer m_listeSonra; // the pending list's refresh, in the event loop's next turn
    int m_aktifcagri = 0;
    QString m_aktifNumara;
    QString m_sonhat;
    bool m_siparisbitirKapali = false; // set while "KAYIT İPTAL" drops the unsaved order
    bool m_fisGecmisi = false;
};
