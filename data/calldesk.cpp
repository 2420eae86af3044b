// Call registration and the quick order's phases: every call from the box, typed in by hand or
// taken up from the pending list passes through telkaydet, which stores it, looks the caller up
// and, when no other call is being handled, brings up the known customer with a new order or a
// blank customer record.
#include "calldesk.h"

#include "clock.h"
#include "datamodule.h"
#include "errors.h"
#include "textutil.h"

CallDesk::CallDesk(Tdm &dm, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
    , m_cagriquery(&dm, QStringLiteral("cagriquery"), Dataset::Kind::Query, this)
{
    // Saving or cancelling an order anywhere (here or on the orders screen) finishes it here.
    connect(&m_dm, &Tdm::siparisBitti, this, &CallDesk::siparisbitir);
}

CallDesk::~CallDesk() = default;

void CallDesk::fazaGec(Faz faz)
{
    m_faz = faz;
    Q_EMIT fazDegisti(faz);
}

void CallDesk::basla()
{
    m_islemde = false;
}

void CallDesk::zil(const CallerIdFrame &frame)
{
    m_sonhat = frame.hat;
    telkaydet(frame.numara, 1);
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

void CallDesk::telkaydet(const QString &numara, int mod)
{
    const QString musterino = musteriBul(numara);

    if (mod == 1) {
        Dataset &q = m_cagriquery;
        q.clearSql();
        q.addSql(QStringLiteral("insert into cagrilar (musterino,telefon,tarih,saat,islemdurumu,hat) "
                                "Values(:musterino,:telefon,:tarih,:saat,:islemdurumu,:hat)"));
        q.setParam(QStringLiteral("musterino"), musterino);
        q.setParam(QStringLiteral("telefon"), numara);
        q.setParam(QStringLiteral("tarih"), TarihSet(Clock::today()));
        q.setParam(QStringLiteral("saat"), uzunSaat(Clock::time()));
        q.setParam(QStringLiteral("islemdurumu"), QStringLiteral("CEVAPSIZ"));
        q.setParam(QStringLiteral("hat"), m_sonhat);
        q.execute();
        gelencagrirefresh();
    }

    // A call is being handled, or an order is being corrected on the orders screen (its unsaved
    // edit sits in the order dataset): this one waits in the pending list.
    if (m_islemde || m_dm.siparislerquery.isEditing())
        return;

    Dataset &gelen = m_dm.gelencagriquery;
    m_aktifcagri = gelen.isOpen() && gelen.recordCount() > 0 ? gelen.value(QStringLiteral("id")).toInt() : 0;
    m_islemde = true;

    Dataset &musteri = m_dm.musteriquery;
    if (musterino != QLatin1String("0")) {
        musteri.close();
        musteri.clearSql();
        musteri.addSql(QStringLiteral(" select * from musteriler where id is not null"));
        musteri.addSql(QStringLiteral(" and id= :musteri "));
        musteri.setParam(QStringLiteral("musteri"), musterino);
        musteri.open();
        if (musteri.recordCount() > 0) {
            siparisbaslat();
        } else {
            // The customer went away between the two reads: nothing to take the order for.
            // The call stays unanswered in the pending list and the page is ready again.
            m_dm.siparislerquery.close();
            beklemeyeDon();
        }
    } else {
        if (!musteri.isOpen())
            musteri.open();
        musteri.append();
        m_dm.siparislerquery.close();
        musteri.setValue(QStringLiteral("telefon1"), numara);
        fazaGec(Faz::YeniMusteri);
    }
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
    fazaGec(Faz::Siparis);

    // The call counts as answered from now on, before the order is saved.
    cagriguncelle(QStringLiteral("CEVAPLANDI"));
}

void CallDesk::musteriyiKaydet()
{
    m_dm.musteriquery.post();
}

void CallDesk::siparisbitir()
{
    if (m_siparisbitirKapali)
        return;
    // Also when another screen's save or cancel finished the order: calls that ring while the
    // receipt is up wait in the pending list until the desk is idle again below.
    m_islemde = true;
    try {
        Dataset &musteri = m_dm.musteriquery;
        if (!musteri.isOpen())
            throw DbError(QStringLiteral("musteriquery: Cannot perform this operation on a closed dataset"));
        Dataset &detay = m_dm.siparisdetayquery;
        detay.close();
        detay.clearSql();
        detay.addSql(QStringLiteral(" select * from siparisdetay where id is not null"));
        detay.addSql(QStringLiteral(" and musterino= :mno"));
        detay.setParam(QStringLiteral("mno"), musteri.value(QStringLiteral("id")));
        detay.addSql(QStringLiteral(" order by id desc"));
        detay.open();
        Q_EMIT makbuzYazdir();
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

void CallDesk::beklemeyeDon()
{
    m_islemde = false;
    fazaGec(Faz::Bos);
    gelencagrirefresh();
}
