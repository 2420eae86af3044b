// Call registration: every call from the box, typed by hand or picked from the pending list
// passes through telkaydet, which stores it, looks the caller up and, when no other call is
// being handled, brings up the known customer with a new order or a blank customer record.
#include "anaekran.h"
#include "clock.h"
#include "datamodule.h"
#include "dataset.h"
#include "groupbox.h"
#include "guard.h"
#include "leddisplay.h"
#include "musteriara.h"
#include "textutil.h"
#include "uiservices.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace
{

// Hands the key presses of one control to a handler that may swallow them.
class TusSuzgeci : public QObject
{
public:
    TusSuzgeci(QObject *parent, std::function<bool(QKeyEvent *)> handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            return m_handler(static_cast<QKeyEvent *>(event));
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent *)> m_handler;
};

constexpr int ManuelNumaraUzunlugu = 11;

} // namespace

void Tanaekranform::cagriBagla()
{
    cagriquery = new Dataset(&dm(), QStringLiteral("cagriquery"), Dataset::Kind::Query, this);

    // The box holds 11 typed characters (see suiEdit1KeyPress); a number handed back by the
    // customer search is set as stored, whatever its length.
    suiEdit1->setMaxLength(32767);
    suiEdit1->installEventFilter(
        new TusSuzgeci(suiEdit1, [this](QKeyEvent *e) { return suiEdit1KeyPress(e); }));
    connect(suiEdit1, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Pasted text obeys the same limit as typed text.
        if (text.size() > ManuelNumaraUzunlugu)
            suiEdit1->setText(text.left(ManuelNumaraUzunlugu));
    });
    connect(XiButton3, &QPushButton::clicked, this, [this] { guarded([this] { XiButton3Click(); }); });
    connect(XiButton1, &QPushButton::clicked, this, [this] { guarded([this] { XiButton1Click(); }); });
    connect(XiButton6, &QPushButton::clicked, this, [this] { guarded([this] { XiButton6Click(); }); });
}

bool Tanaekranform::suiEdit1KeyPress(QKeyEvent *event)
{
    // Only keys that type a character are filtered; moving, deleting and Tab pass.
    const int key = event->key();
    if (event->text().isEmpty() || key == Qt::Key_Delete || key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return false;
    if (key == Qt::Key_Backspace)
        return false;
    const QString text = event->text();
    const bool izinli = text.size() == 1
        && (text.at(0) == QLatin1Char('.')
            || (text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')));
    if (izinli) {
        const qsizetype kalan = suiEdit1->text().size() - suiEdit1->selectedText().size();
        if (kalan < ManuelNumaraUzunlugu)
            return false;
    }
    QApplication::beep();
    return true;
}

void Tanaekranform::XiButton3Click()
{
    if (suiEdit1->text().isEmpty()) {
        ui().info(QStringLiteral("Lütfen telefon numarası giriniz"));
        return;
    }
    telkaydet(suiEdit1->text().trimmed(), 1);
}

void Tanaekranform::XiButton1Click()
{
    const QString numara = RzLEDDisplay1->text().trimmed();
    // Nothing shown yet: an empty number would match a customer without a phone.
    if (numara.isEmpty()) {
        ui().info(QStringLiteral("Lütfen telefon numarası giriniz"));
        return;
    }
    telkaydet(numara, 2);
}

void Tanaekranform::XiButton6Click()
{
    Tmusteriaraform picker(suiEdit1, this);
    picker.exec();
}

void Tanaekranform::telkaydet(const QString &numara, int mod)
{
    RzGroupBox2->setVisible(true);

    // The caller: the first customer with this number as phone 1 or phone 2.
    cagriquery->close();
    cagriquery->clearSql();
    cagriquery->addSql(QStringLiteral(" select * from musteriler where id is not null"));
    cagriquery->addSql(QStringLiteral(" and (telefon1= :tel or  telefon2= :tel1) "));
    cagriquery->setParam(QStringLiteral("tel"), numara);
    cagriquery->setParam(QStringLiteral("tel1"), numara);
    cagriquery->open();
    const QString musterino = cagriquery->recordCount() > 0
        ? cagriquery->value(QStringLiteral("id")).toString()
        : QStringLiteral("0");
    cagriquery->close();

    if (mod == 1) {
        cagriquery->clearSql();
        cagriquery->addSql(
            QStringLiteral("insert into cagrilar (musterino,telefon,tarih,saat,islemdurumu,hat) "
                           "Values(:musterino,:telefon,:tarih,:saat,:islemdurumu,:hat)"));
        cagriquery->setParam(QStringLiteral("musterino"), musterino);
        cagriquery->setParam(QStringLiteral("telefon"), numara);
        cagriquery->setParam(QStringLiteral("tarih"), TarihSet(Clock::today()));
        cagriquery->setParam(QStringLiteral("saat"), uzunSaat(Clock::time()));
        cagriquery->setParam(QStringLiteral("islemdurumu"), QStringLiteral("CEVAPSIZ"));
        cagriquery->setParam(QStringLiteral("hat"), sonhat);
        cagriquery->execute();
        gelencagrirefresh();
    }

    // A call is being handled, or an order is being corrected on the orders screen (its unsaved
    // edit sits in the order dataset): this one waits in the pending list.
    if (islemde || dm().siparislerquery.isEditing())
        return;

    Dataset &gelen = dm().gelencagriquery;
    aktifcagri = gelen.isOpen() && gelen.recordCount() > 0 ? gelen.value(QStringLiteral("id")).toInt() : 0;
    islemde = true;

    if (musterino != QLatin1String("0")) {
        Dataset &musteri = dm().musteriquery;
        musteri.close();
        musteri.clearSql();
        musteri.addSql(QStringLiteral(" select * from musteriler where id is not null"));
        musteri.addSql(QStringLiteral(" and id= :musteri "));
        musteri.setParam(QStringLiteral("musteri"), musterino);
        musteri.open();
        XiButton2->setVisible(false);
        if (musteri.recordCount() > 0) {
            siparisbaslat();
        } else {
            // The customer went away between the two reads: nothing to take the order for.
            // The call stays unanswered in the pending list and the page is ready again.
            dm().siparislerquery.close();
            beklemeyeDon();
        }
    } else {
        RzGroupBox2->setEditable(true);
        XiButton2->setVisible(true);
        Dataset &musteri = dm().musteriquery;
        if (!musteri.isOpen())
            musteri.open();
        musteri.append();
        dm().siparislerquery.close();
        musteri.setValue(QStringLiteral("telefon1"), numara);
    }
}

void Tanaekranform::cagriguncelle(const QString &durum)
{
    cagriquery->close();
    cagriquery->clearSql();
    cagriquery->addSql(
        QStringLiteral(" update cagrilar set islemdurumu= :idurum, musterino= :mno where id= :id"));
    cagriquery->setParam(QStringLiteral("idurum"), durum);
    cagriquery->setParam(QStringLiteral("mno"), dm().musteriquery.value(QStringLiteral("id")));
    cagriquery->setParam(QStringLiteral("id"), QString::number(aktifcagri));
    cagriquery->execute();
}
