// Call registration and the quick order's phases: every call from the box, typed in by hand or
// taken up from the pending list passes through telkaydet, which stores it, looks the caller up
// and, when no other call is being handled, brings up the known customer with a new order or a
// blank customer record.
#include "calldesk.h"

#include "cagrigunlugu.h"
#include "clock.h"
#include "datamodule.h"
#include "errors.h"
#include "textutil.h"
#include "hatakaydi.h"
#include "kayitkontrol.h"
#include "sayaclar.h"
#include "sqlerror.h"
#include "vthata.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSysInfo>
#include <QThread>

namespace
{
// This desk's name in cagrilar.masa: the machine and the desk's folder (one program a folder),
// so a desk that starts again after a crash knows its own claims. A second desk in the same
// process (tests, the load harness) gets a number after it.
QString masaAdi(const QString &klasor)
{
    static QHash<QString, int> sayac;
    const QString ad = QSysInfo::machineHostName().left(60) + QLatin1Char(':')
        + QString::fromLatin1(QCryptographicHash::hash(klasor.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    const int n = ++sayac[ad];
    return n == 1 ? ad : ad + QLatin1Char(':') + QString::number(n);
}
} // namespace

const QString &CallDesk::baskaMasadaMesaji()
{
    static const QString m = QStringLiteral("Bu çağrı başka bir masada işleniyor");
    return m;
}

CallDesk::CallDesk(Tdm &dm, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
    , m_cagriquery(&dm, QStringLiteral("cagriquery"), Dataset::Kind::Query, this)
{
    m_gunluk = CagriGunlugu::program();
    if (!m_gunluk) {
        static std::weak_ptr<CagriGunlugu> ortak;
        m_kendiGunlugu = ortak.lock();
        if (!m_kendiGunlugu) {
            m_kendiGunlugu = std::make_shared<CagriGunlugu>(veriklasoru(), Clock::now());
            ortak = m_kendiGunlugu;
        }
        m_gunluk = m_kendiGunlugu.get();
    }
    m_masa = masaAdi(m_gunluk->dosya());
    m_izleme.setInterval(IzlemeAraligiMs);
    connect(&m_izleme, &QTimer::timeout, this, &CallDesk::izle);
    m_deneme.setInterval(DenemeAraligiMs);
    connect(&m_deneme, &QTimer::timeout, this, &CallDesk::yenidenDene);
    // The ring is stored; a list that could not be read is read again by the next poll.
    m_listeSonra.setSingleShot(true);
    m_listeSonra.setInterval(0);
    connect(&m_listeSonra, &QTimer::timeout, this, [this] { arkaPlanda([this] { gelencagrirefresh(); }); });
    // Saving or cancelling an order anywhere (here or on the orders screen) finishes it here.
    connect(&m_dm, &Tdm::siparisBitti, this, &CallDesk::siparisbitir);
    // A restore replaced the database under the call being handled: the call ends.
    connect(&m_dm, &Tdm::veritabaniYuklendi, this, &CallDesk::veritabaniDegisti);
    // Any screen that loses the link: when it does not come back at once, the desk waits for it.
    connect(&m_dm, &Tdm::baglantiKoptu, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (!m_kesik && !m_dm.isConnected() && !m_dm.baglantiDene(1))
                kesintiBasladi(DbError(QStringLiteral("Lost connection to server"), 2013));
        });
    });
}

CallDesk::~CallDesk() = default;

void CallDesk::fazaGec(Faz faz)
{
    m_faz = faz;
    Q_EMIT fazDegisti(faz);
}

void CallDesk::izle()
{
    if (m_kesik || !m_dm.isConnected())
        return;
    try {
        const QString isaret = Sayaclar::isaret(m_dm.connection());
        if (isaret == m_isaret)
            return;
        const bool ilk = m_isaret.isEmpty();
        m_isaret = isaret;
        if (ilk)
            return;
        if (m_islemde || m_dm.siparislerquery.isEditing()) {
            Q_EMIT veriDegisti();
            return;
        }
        // Idle: the list follows, and the call the operator had selected stays selected.
        Dataset &g = m_dm.gelencagriquery;
        const QVariant secili = g.isOpen() && g.recordCount() > 0 ? g.value(QStringLiteral("id")) : QVariant();
        gelencagrirefresh();
        for (int i = 0; secili.isValid() && i < g.recordCount(); ++i) {
            if (g.valueAt(i, QStringLiteral("id")) == secili) {
                g.setRecNo(i);
                break;
            }
        }
    } catch (const DbError &e) {
        // A poll is no place for a box; an outage is noticed by the desk's own work.
        if (!baglantiHatasi(e))
            vtHataKaydet(e);
    } catch (const AppError &) {
    }
}

void CallDesk::basla()
{
    m_izleme.start();
    m_islemde = false;
    // Calls this desk had taken up when it stopped (a crash) can be taken up again anywhere.
    try {
        Dataset &q = m_cagriquery;
        q.close();
        q.clearSql();
        q.addSql(QStringLiteral(" update cagrilar set masa = null where tarih = :tarih and islemdurumu = 'CEVAPSIZ'"
                                " and masa = :masa"));
        q.setParam(QStringLiteral("tarih"), TarihSet(Clock::today()));
        q.setParam(QStringLiteral("masa"), m_masa);
        q.setIdempotent(true);
        q.execute();
    } catch (const DbError &) {
        // The server is away: the journal's replay below finds that out too.
    }
    // Rings of the last run that never reached the database, with their own ring times.
    m_gunluk->dondur(Clock::now());
    bekleyenleriKaydet();
}

int CallDesk::bekleyenSayisi() const
{
    return m_gunluk->bekleyenSayisi();
}

void CallDesk::zil(const CallerIdFrame &frame)
{
    m_sonhat = frame.hat;
    // On disk first: whatever happens to the database or to the program from here on, the ring
    // is stored at the latest when the server can be reached again.
    const CagriGunlugu::Kayit kayit
        = m_gunluk->ekle(frame.hat, frame.numara, frame.zaman.isValid() ? frame.zaman : Clock::now());
    if (m_kesik) {
        // The retry stores it in its turn; no wait for a server that is known to be away.
        Q_EMIT kesintiDegisti();
        return;
    }
    if (!bekleyenleriKaydet())
        return;
    if (m_sonKimlik != kayit.kimlik) {
        gelencagrirefresh();
        throw m_sonHata; // this very ring could not be stored (it stays in the journal)
    }
    // A ring taken up shows the caller's page first. The pending list, and with it the line board
    // and the counters, follows in the event loop's next turn, once the page has been drawn. A ring
    // that waits shows up in the list at once: the list is all that changes.
    Alma alma = Alma::Mesgul;
    try {
        alma = cagriyiAl(m_sonMusterino, frame.numara, m_sonId);
    } catch (...) {
        bekleyenleriSonraYenile();
        throw;
    }
    if (alma == Alma::Alindi)
        bekleyenleriSonraYenile();
    else
        gelencagrirefresh();
}

void CallDesk::bekleyenleriSonraYenile()
{
    // Several asks before the next turn are one refresh.
    m_listeSonra.start();
}

void CallDesk::arkaPlanda(const std::function<void()> &is)
{
    try {
        is();
    } catch (const DbError &e) {
        // No window to show it in: a timer's work. The log keeps it.
        if (baglantiHatasi(e))
            kesintiBasladi(e);
        else
            vtHataKaydet(e);
    } catch (const AppError &e) {
        hataKaydet(e.message(), QString());
    }
}

bool CallDesk::bekleyenleriKaydet()
{
    const QList<CagriGunlugu::Kayit> bekleyen = m_gunluk->bekleyenler();
    // A link that is down is tried with the short timeout: a ring never holds the window for
    // the settings' full connect timeout while a server is out of reach.
    if (!bekleyen.isEmpty() && !m_dm.isConnected() && !m_dm.baglantiDene(1)) {
        kesintiBasladi(m_dm.sonBaglantiHatasi());
        return false;
    }
    for (const CagriGunlugu::Kayit &k : bekleyen) {
        try {
            const QString musterino = musteriBul(k.numara);
            const int id = cagriEkle(musterino, k.numara, k.hat, k.zaman, k.kimlik);
            m_gunluk->kaydedildi(k.kimlik, id);
            m_sonKimlik = k.kimlik;
            m_sonMusterino = musterino;
            m_sonId = id;
        } catch (const DbError &e) {
            if (baglantiHatasi(e)) {
                kesintiBasladi(e);
                return false;
            }
            // Refused by the server for a reason of its own: the ring stays in the journal (it is
            // tried again with the next) and does not hold up the rings behind it.
            vtHataKaydet(e, QStringLiteral("Çağrı kaydedilemedi: %1 %2").arg(k.hat, k.numara));
            m_sonHata = e;
        }
    }
    if (m_kesik) {
        m_kesik = false;
        m_deneme.stop();
        Q_EMIT kesintiDegisti();
    }
    return true;
}

void CallDesk::kesintiBasladi(const DbError &e)
{
    m_sonDeneme = QDateTime::currentDateTime();
    if (!m_kesik) {
        // Noted once an outage, in the error log; the banner tells the operator.
        vtHataKaydet(e, QStringLiteral("Çağrılar kaydedilemiyor; çağrı günlüğünde bekletiliyor."));
        m_kesik = true;
        m_deneme.start();
    }
    Q_EMIT kesintiDegisti();
}

void CallDesk::yenidenDene()
{
    m_sonDeneme = QDateTime::currentDateTime();
    if (!m_dm.baglantiDene(1)) {
        Q_EMIT kesintiDegisti();
        return;
    }
    const QList<CagriGunlugu::Kayit> bekleyen = m_gunluk->bekleyenler();
    arkaPlanda([&] {
        if (!bekleyenleriKaydet())
            return;
        gelencagrirefresh();
        // The newest waiting call comes up as a ring would, when nothing else is being handled.
        if (!bekleyen.isEmpty() && m_sonKimlik == bekleyen.last().kimlik)
            cagriyiAl(m_sonMusterino, bekleyen.last().numara, m_sonId);
    });
}

void CallDesk::musteriAc(const QVariant &musterino)
{
    Dataset &musteri = m_dm.musteriquery;
    musteri.close();
    musteri.clearSql();
    musteri.addSql(QStringLiteral(" select * from musteriler where id is not null"));
    musteri.addSql(QStringLiteral(" and id= :musteri "));
    musteri.setParam(QStringLiteral("musteri"), musterino);
    musteri.open();
}

QString CallDesk::musteriBul(const QString &numara)
{
    // The caller: the first customer with this number as phone 1 or phone 2.
    Dataset &q = m_cagriquery;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral(" select * from musteriler where id is not null"));
    q.addSql(QStringLiteral(" and (telefon1= :tel or  telefon2= :tel1) "));
    q.setParam(QStringLiteral("tel"), numara);
    q.setParam(QStringLiteral("tel1"), numara);
    q.open();
    const QString musterino
        = q.recordCount() > 0 ? q.value(QStringLiteral("id")).toString() : QStringLiteral("0");
    q.close();
    return musterino;
}

int CallDesk::cagriEkle(const QString &musterino, const QString &numara, const QString &hat, const QDateTime &zaman,
    const QString &kimlik)
{
    Dataset &q = m_cagriquery;
    q.clearSql();
    q.addSql(QStringLiteral("insert into cagrilar (musterino,telefon,tarih,saat,islemdurumu,hat,kimlik) "
                            "Values(:musterino,:telefon,:tarih,:saat,:islemdurumu,:hat,:kimlik)"));
    // Stored once: a ring sent again finds its row, whose key is then the one reported.
    q.addSql(QStringLiteral(" on duplicate key update Id=last_insert_id(Id)"));
    q.setParam(QStringLiteral("musterino"), musterino);
    q.setParam(QStringLiteral("telefon"), numara);
    q.setParam(QStringLiteral("tarih"), TarihSet(zaman.date()));
    q.setParam(QStringLiteral("saat"), uzunSaat(zaman.time()));
    q.setParam(QStringLiteral("islemdurumu"), QStringLiteral("CEVAPSIZ"));
    q.setParam(QStringLiteral("hat"), hat);
    q.setParam(QStringLiteral("kimlik"), kimlik.isEmpty() ? QVariant() : QVariant(kimlik));
    // With the journal's key a second run finds the first one's row.
    q.setIdempotent(!kimlik.isEmpty());
    q.execute();
    const int id = q.lastInsertId().toInt();
    if (id > 0 || kimlik.isEmpty())
        return id;
    // The row was there already and the server reported no key (an update trigger on the table
    // resets what last_insert_id() reports): the journal's key finds it.
    q.clearSql();
    q.addSql(QStringLiteral(" select Id from cagrilar where kimlik= :kimlik"));
    q.setParam(QStringLiteral("kimlik"), kimlik);
    q.open();
    const int var = q.recordCount() > 0 ? q.value(QStringLiteral("Id")).toInt() : 0;
    q.close();
    return var;
}

void CallDesk::telkaydet(const QString &numara, int mod)
{
    const QString musterino = musteriBul(numara);
    int cagri = 0;
    if (mod == 1) {
        cagri = cagriEkle(musterino, numara, m_sonhat, Clock::now(), QString());
        gelencagrirefresh();
    } else {
        Dataset &gelen = m_dm.gelencagriquery;
        cagri = gelen.isOpen() && gelen.recordCount() > 0 ? gelen.value(QStringLiteral("id")).toInt() : 0;
    }
    if (cagriyiAl(musterino, numara, cagri) == Alma::BaskaMasada) {
        gelencagrirefresh();
        throw AppError(baskaMasadaMesaji());
    }
}

bool CallDesk::sahiplen(int cagri)
{
    // One conditional update decides: the desk whose update changes the row has the call.
    Dataset &q = m_cagriquery;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral(" update cagrilar set masa = :masa where Id = :id and masa is null"));
    q.setParam(QStringLiteral("masa"), m_masa);
    q.setParam(QStringLiteral("id"), cagri);
    // Run twice, the second changes nothing, and the check below finds the call this desk's.
    q.setIdempotent(true);
    q.execute();
    if (q.rowsAffected() == 1)
        return true;
    // Already this desk's (taken up before a restart, or typed in here)?
    q.clearSql();
    q.addSql(QStringLiteral(" select masa from cagrilar where Id = :id"));
    q.setParam(QStringLiteral("id"), cagri);
    q.open();
    const bool benim = q.recordCount() > 0 && q.value(QStringLiteral("masa")).toString() == m_masa;
    q.close();
    return benim;
}

void CallDesk::birak(int cagri)
{
    // A call given back unanswered can be taken up by any desk again; an answered one keeps the
    // name of the desk that answered it.
    Dataset &q = m_cagriquery;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral(" update cagrilar set masa = null where Id = :id and masa = :masa and islemdurumu = 'CEVAPSIZ'"));
    q.setParam(QStringLiteral("id"), cagri);
    q.setParam(QStringLiteral("masa"), m_masa);
    q.setIdempotent(true);
    q.execute();
}

bool CallDesk::cagriyiAc(int cagriId)
{
    if (m_islemde || m_dm.siparislerquery.isEditing())
        return false;
    Dataset &q = m_cagriquery;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral(" select telefon from cagrilar where id= :id"));
    q.setParam(QStringLiteral("id"), cagriId);
    q.open();
    const bool var = q.recordCount() > 0;
    const QString numara = var ? q.value(QStringLiteral("telefon")).toString() : QString();
    q.close();
    if (!var)
        return false;
    // The caller as now known: a number registered since the ring comes up as its customer.
    if (cagriyiAl(musteriBul(numara), numara, cagriId) == Alma::BaskaMasada) {
        gelencagrirefresh();
        throw AppError(baskaMasadaMesaji());
    }
    return m_islemde;
}

CallDesk::Alma CallDesk::cagriyiAl(const QString &musterino, const QString &numara, int cagri)
{
    // A call is being handled, or an order is being corrected on the orders screen (its unsaved
    // edit sits in the order dataset): this one waits in the pending list.
    if (m_islemde || m_dm.siparislerquery.isEditing())
        return Alma::Mesgul;
    // Another desk has it: nothing changes here.
    if (cagri > 0 && !sahiplen(cagri))
        return Alma::BaskaMasada;

    m_aktifcagri = cagri;
    m_aktifNumara = numara;
    m_islemde = true;

    Dataset &musteri = m_dm.musteriquery;
    if (musterino != QLatin1String("0")) {
        musteriAc(musterino);
        if (musteri.recordCount() > 0) {
            siparisbaslat();
        } else {
            // The customer went away between the two reads: nothing to take the order for.
            // The call stays unanswered in the pending list and the page is ready again.
            m_dm.siparislerquery.close();
            beklemeyeDon();
        }
    } else {
        // The new record goes into a result of no customer: the dataset's text of a list of
        // every customer would read them all first.
        if (!musteri.isOpen())
            musteriAc(0);
        musteri.append();
        m_dm.siparislerquery.close();
        musteri.setValue(QStringLiteral("telefon1"), numara);
        fazaGec(Faz::YeniMusteri);
    }
    return Alma::Alindi;
}

void CallDesk::gelencagrirefresh()
{
    Dataset &q = m_dm.gelencagriquery;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral(" select * from cagrilar where id is not null"));
    q.addSql(QStringLiteral(" and tarih= :tarih"));
    q.setParam(QStringLiteral("tarih"), TarihSet(Clock::today()));
    q.addSql(QStringLiteral(" and islemdurumu=\"CEVAPSIZ\""));
    // Calls another desk has taken up are not waiting here.
    q.addSql(QStringLiteral(" and (masa is null or masa= :masa)"));
    q.setParam(QStringLiteral("masa"), m_masa);
    q.addSql(QStringLiteral(" order by id desc"));
    q.open();
    Q_EMIT bekleyenlerYenilendi();
}

void CallDesk::cagriguncelle(const QString &durum)
{
    Dataset &q = m_cagriquery;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral(" update cagrilar set islemdurumu= :idurum, musterino= :mno where id= :id"));
    q.setParam(QStringLiteral("idurum"), durum);
    q.setParam(QStringLiteral("mno"), m_dm.musteriquery.value(QStringLiteral("id")));
    q.setParam(QStringLiteral("id"), QString::number(m_aktifcagri));
    q.setIdempotent(true);
    q.execute();
}

void CallDesk::siparisbaslat()
{
    Dataset &subeler = m_dm.subelerquery;
    subeler.close();
    subeler.clearSql();
    subeler.addSql(QStringLiteral(" select * from subeler where id is not null"));
    subeler.open();

    const QVariant musterino = m_dm.musteriquery.value(QStringLiteral("id"));
    Dataset &siparisler = m_dm.siparislerquery;
    siparisler.close();
    siparisler.clearSql();
    siparisler.addSql(QStringLiteral(" select * from siparisler where id is not null"));
    siparisler.addSql(QStringLiteral(" and musterino= :mno"));
    siparisler.setParam(QStringLiteral("mno"), musterino);
    siparisler.addSql(QStringLiteral(" order by id desc"));
    siparisler.open();

    siparisler.insert();
    siparisler.setValue(QStringLiteral("musterino"), musterino);
    siparisler.setValue(QStringLiteral("tarih"), TarihSet(Clock::today()));
    siparisler.setValue(QStringLiteral("saat"), uzunSaat(Clock::time()));
    siparisler.setValue(QStringLiteral("cagrino"), QString::number(m_aktifcagri));
    // Preparing, cash, delivered today: what most orders are, and never an order without a state.
    KayitKontrol::siparisVarsayilanlari(siparisler);
    fazaGec(Faz::Siparis);

    // The call counts as answered from now on, before the order is saved.
    cagriguncelle(QStringLiteral("CEVAPLANDI"));
}

bool CallDesk::musteriyiKaydet()
{
    Dataset &musteri = m_dm.musteriquery;
    // Two desks registering the same new caller at once: one at a time per number on a server.
    const QString anahtar = QStringLiteral("tavlora-musteri-") + m_aktifNumara.left(40);
    const auto kilitle = [&](const QString &sql) {
        // A dataset's statement: sent again on a new link when the server had dropped this one.
        Dataset q(&m_dm, QStringLiteral("musterikilidi"));
        q.setSql({ sql });
        q.setParam(QStringLiteral("ad"), anahtar);
        q.open();
        return q.recordCount() > 0 && q.value(QStringLiteral("sonuc")).toInt() == 1;
    };
    if (m_aktifNumara.trimmed().isEmpty()) {
        musteri.post();
        return true;
    }
    // Not granted within ten seconds: nothing is stored; the record stays as typed for another try.
    if (!kilitle(QStringLiteral("select get_lock(:ad, 10) as sonuc")))
        throw AppError(QStringLiteral("Bu numara başka bir masada kaydediliyor. Biraz sonra tekrar kaydedin."));
    const auto birak = [&] {
        try {
            kilitle(QStringLiteral("select release_lock(:ad) as sonuc"));
        } catch (const AppError &) {
            // The link is gone, and the lock with it; what was stored stays stored.
        }
    };
    bool yeni = false;
    try {
        yeni = yeniNumarayiKaydet();
    } catch (...) {
        birak();
        throw;
    }
    birak();
    return yeni;
}

bool CallDesk::yeniNumarayiKaydet()
{
    Dataset &musteri = m_dm.musteriquery;
    // The lock above holds only on its own server: desks on other servers of a cluster may store
    // the number at the same moment, and a server sees another's insert a moment after its
    // commit. So the record is inserted first and the number looked up after it, in one
    // transaction. Every customer's insert moves the customers' counter row (sayaclar), so the
    // lookup misses nothing stored before this desk held that row; an insert of another server
    // that comes later, or is not yet applied here, collides with this one on the row, and the
    // server rolls this transaction back. The desk then tries again and finds that customer.
    QVariant kendi; // the key of an insert whose commit was lost with the link
    for (int deneme = 0;; ++deneme) {
        QVariant var;
        try {
            m_dm.beginTransaction();
            musteri.post();
            Dataset &q = m_cagriquery;
            q.close();
            q.setSql({ QStringLiteral("select min(id) as id from musteriler where (telefon1 = :tel or telefon2 = :tel1)"
                                      " and id <> :yeni") });
            q.setParam(QStringLiteral("tel"), m_aktifNumara);
            q.setParam(QStringLiteral("tel1"), m_aktifNumara);
            q.setParam(QStringLiteral("yeni"), musteri.value(QStringLiteral("id")));
            q.open();
            var = q.value(QStringLiteral("id"));
            q.close();
            if (var.isNull()) {
                m_dm.commit();
                return true;
            }
            m_dm.rollback();
        } catch (const AppError &e) {
            m_dm.rollback();
            if (!musteri.isEditing())
                kendi = musteri.value(QStringLiteral("id"));
            // Nothing was stored, as far as this desk knows: the record is as typed again.
            musteri.undoPost();
            // A collision, or a link lost before the commit was known to be done (the next try
            // finds this desk's own customer if it was): tried again, a lost link once.
            const auto *vt = dynamic_cast<const DbError *>(&e);
            const int kod = vt ? vt->nativeCode() : 0;
            const bool cakisma = kod == 1213 || kod == 1205;
            const bool koptu = vt && baglantiHatasi(*vt) && !vt->isConnectFailure();
            if (!(cakisma && deneme < 5) && !(koptu && deneme == 0))
                throw;
            QThread::msleep(static_cast<unsigned long>(20 * (deneme + 1)));
            continue;
        }
        // Another desk's customer: this record goes, that customer is on the desk. Or this
        // desk's own, stored by the try whose commit was lost with the link.
        musteriAc(var);
        return var == kendi;
    }
}

void CallDesk::siparisbitir(bool kaydedildi)
{
    if (m_siparisbitirKapali)
        return;
    // Also when another screen's save or cancel finished the order: calls that ring while the
    // receipt is up wait in the pending list until the desk is idle again below.
    m_islemde = true;
    try {
        Dataset &musteri = m_dm.musteriquery;
        const QVariant siparis = m_dm.siparislerquery.isOpen() ? m_dm.siparislerquery.value(QStringLiteral("id")) : QVariant();
        if (kaydedildi && musteri.isOpen() && !siparis.isNull()) {
            // The order just taken; the customer's earlier ones below it only when the shop asks
            // for them (a courier collects the amount of the receipt's first order).
            Dataset &detay = m_dm.siparisdetayquery;
            detay.close();
            detay.clearSql();
            detay.addSql(QStringLiteral(" select * from siparisdetay where id is not null"));
            if (m_fisGecmisi) {
                detay.addSql(QStringLiteral(" and musterino= :mno"));
                detay.setParam(QStringLiteral("mno"), musteri.value(QStringLiteral("id")));
                detay.addSql(QStringLiteral(" order by id = :sid desc, id desc"));
            } else {
                detay.addSql(QStringLiteral(" and id = :sid"));
            }
            detay.setParam(QStringLiteral("sid"), siparis);
            detay.open();
            Q_EMIT makbuzYazdir();
        }
    } catch (const AppError &) {
        // No receipt and no message: the order is stored (or dropped) all the same, and the
        // desk must still come back for the next call.
    }
    beklemeyeDon();
}

void CallDesk::kayitIptal()
{
    cagriguncelle(QStringLiteral("İPTAL"));

    // The record is cancelled, so are its unsaved customer and order. Dropping the order is no
    // finished order: no receipt.
    m_dm.musteriquery.cancel();
    m_siparisbitirKapali = true;
    try {
        m_dm.siparislerquery.cancel();
    } catch (...) {
        m_siparisbitirKapali = false;
        throw;
    }
    m_siparisbitirKapali = false;

    beklemeyeDon();
}

void CallDesk::veritabaniDegisti()
{
    // Nothing of the unsaved customer or order belongs to the restored database: both go,
    // without a receipt, and the desk is idle with the restored pending list.
    m_siparisbitirKapali = true;
    try {
        if (m_dm.musteriquery.isEditing())
            m_dm.musteriquery.cancel();
        if (m_dm.siparislerquery.isEditing())
            m_dm.siparislerquery.cancel();
    } catch (const AppError &e) {
        hataKaydet(e.message(), QString());
    }
    m_siparisbitirKapali = false;
    m_aktifcagri = 0;
    try {
        beklemeyeDon();
    } catch (const DbError &e) {
        vtHataKaydet(e);
    }
}

void CallDesk::beklemeyeDon()
{
    if (m_aktifcagri > 0) {
        try {
            birak(m_aktifcagri);
        } catch (const DbError &e) {
            // The claim stays until this desk starts again; the desk goes on.
            vtHataKaydet(e);
        }
    }
    m_islemde = false;
    m_aktifNumara.clear();
    fazaGec(Faz::Bos);
    gelencagrirefresh();
}
