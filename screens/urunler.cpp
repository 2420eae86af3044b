/*
 * Maintains the product cards in the shared work query islemquery. The constructor builds a search
 * column and a record page: name, category and short code are bound line edits, while the price
 * and the active box go through FieldLink so the price can be shown as a Turkish amount and the
 * box stored as 1 or 0. listele rebuilds the query for a search. The navigator's before-action
 * hook checks the product write right and, for Post and Delete, runs kaydetmedenOnce and
 * silmedenOnce, which can change the row themselves.
 */
#include "urunler.h"

#include "adlandir.h"
#include "datamodule.h"
#include "dataset.h"
#include "dbgrid.h"
#include "dblineedit.h"
#include "fieldlink.h"
#include "guard.h"
#include "siparismetni.h"
#include "uiservices.h"
#include "urunkarti.h"
#include "yetki.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
// The list shows prices the Turkish way and the active box as a word.
class UrunSutunu : public QStyledItemDelegate
{
public:
    // Fiyat turns a stored amount into Turkish form and right-aligns it; Aktif shows 1 as "Evet"
    // and any other value as "Hayır".
    enum Tur { Fiyat, Aktif };
    UrunSutunu(Tur tur, QObject *parent) : QStyledItemDelegate(parent), m_tur(tur) { }
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        // A null or empty cell stays blank in both kinds instead of showing "Hayır" or a zero
        // price.
        if (value.isNull() || value.toString().isEmpty())
            return {};
        if (m_tur == Aktif)
            return value.toInt() == 1 ? QStringLiteral("Evet") : QStringLiteral("Hayır");
        // A stored value kurusDb cannot read is shown as it stands rather than hidden.
        const auto k = SiparisMetni::kurusDb(value);
        return k ? SiparisMetni::tutarYaz(*k) : value.toString();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only the price column is right-aligned; the active column keeps the default alignment.
        if (m_tur == Fiyat)
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

private:
    Tur m_tur;
};
} // namespace

Turunform::Turunform(QWidget *parent)
    : KayitFormu("Turunform", QStringLiteral("Ürün Kartları"), QSize(860, 480), Konum::Ortada, parent)
{
    auto *duzen = new QHBoxLayout(this);
    duzen->setContentsMargins(4, 4, 4, 4);
    duzen->addWidget(kurAramaGrubu());
    duzen->addWidget(kurKayitSayfasi(), 1);

    // The button and Enter in the search box run the same listing.
    connect(XiButton1, &QPushButton::clicked, this, [this] { guarded([this] { XiButton1Click(); }); });
    connect(suiedit1, &QLineEdit::returnPressed, this, [this] { guarded([this] { XiButton1Click(); }); });
    suiDBNavigator1->setBeforeAction([this](DbNavigator::Action a) { return suiDBNavigator1BeforeAction(a); });
}

QWidget *Turunform::kurAramaGrubu()
{
    auto *cubuk = new QWidget(this);
    cubuk->setFixedWidth(177);
    auto *grup = new QGroupBox(QStringLiteral("Ürün Arama"), cubuk);
    suiedit1 = adlandir(new QLineEdit(grup), "suiedit1");
    XiButton1 = adlandir(new QPushButton(QStringLiteral("Listele"), grup), "XiButton1");
    auto *g = new QVBoxLayout(grup);
    g->addWidget(new QLabel(QStringLiteral("Ürün Ara"), grup));
    g->addWidget(suiedit1);
    g->addWidget(XiButton1);
    auto *c = new QVBoxLayout(cubuk);
    c->setContentsMargins(0, 0, 0, 0);
    c->addWidget(grup);
    c->addStretch(1);
    return cubuk;
}

QWidget *Turunform::kurKayitSayfasi()
{
    Dataset *q = &dm().islemquery;
    RzPageControl1 = adlandir(new QTabWidget(this), "RzPageControl1");
    auto *sayfa = new QWidget(RzPageControl1);
    RzPageControl1->addTab(sayfa, QStringLiteral("ÜRÜN KARTLARI"));

    urunadi = new DbLineEdit(q, QStringLiteral("urunadi"), sayfa);
    kategori = new DbLineEdit(q, QStringLiteral("kategori"), sayfa);
    kisakod = new DbLineEdit(q, QStringLiteral("kisakod"), sayfa);
    // The price is a plain QLineEdit, so the text shown can differ from the stored value;
    // m_fiyatBag carries it both ways.
    fiyat = adlandir(new QLineEdit(sayfa), "fiyat");
    fiyat->setAlignment(Qt::AlignRight);
    fiyat->setPlaceholderText(QStringLiteral("0,00"));
    m_fiyatBag = new FieldLink(fiyat);
    m_fiyatBag->bind(q, QStringLiteral("fiyat"));
    // changed refreshes the text through fiyatGoster, while textEdited, which only the operator's
    // typing emits and setText does not, writes back through fiyatYazildi; so showing a value
    // never writes it again.
    connect(m_fiyatBag, &FieldLink::changed, this, &Turunform::fiyatGoster);
    connect(fiyat, &QLineEdit::textEdited, this, &Turunform::fiyatYazildi);
    // Leaving the field shows the price in its one form ("1250" becomes "1.250,00").
    connect(fiyat, &QLineEdit::editingFinished, this, [this] {
        // Only a readable amount is reformatted; text that is not an amount stays as typed for the
        // operator to correct.
        if (SiparisMetni::tutarOku(fiyat->text()))
            fiyatGoster();
    });
    aktif = adlandir(new QCheckBox(QStringLiteral("Aktif (siparişte seçilebilir)"), sayfa), "aktif");
    m_aktifBag = new FieldLink(aktif);
    m_aktifBag->bind(q, QStringLiteral("aktif"));
    connect(m_aktifBag, &FieldLink::changed, this, &Turunform::aktifGoster);
    // clicked comes only from the operator; with no active link or a refused write the box goes
    // back to the stored value.
    connect(aktif, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_aktifBag->isActive() || !m_aktifBag->write(on ? 1 : 0))
            aktifGoster();
    });

    auto *alanlar = new QGridLayout;
    alanlar->setVerticalSpacing(3);
    // Each call puts the label in column c*2 and the field in c*2+1: satir(1, 1, ...) fills
    // columns 2 and 3 of row 1. The & marks the shortcut letter and setBuddy sends that shortcut
    // to the field.
    const auto satir = [&](int r, int c, const QString &etiket, QWidget *alan) {
        auto *l = new QLabel(etiket, sayfa);
        l->setBuddy(alan);
        alanlar->addWidget(l, r, c * 2);
        alanlar->addWidget(alan, r, c * 2 + 1);
    };
    satir(0, 0, QStringLiteral("&Ürün Adı"), urunadi);
    satir(0, 1, QStringLiteral("&Kategori"), kategori);
    satir(1, 0, QStringLiteral("&Fiyat"), fiyat);
    satir(1, 1, QStringLiteral("Kı&sa Kod"), kisakod);
    // The active box spans columns 1 to 3 under the fields.
    alanlar->addWidget(aktif, 2, 1, 1, 3);
    alanlar->setColumnStretch(1, 1);
    // Columns 1 and 3 hold the fields, so they take the extra width while the labels keep theirs.
    alanlar->setColumnStretch(3, 1);

    suiDBNavigator1 = adlandir(new DbNavigator(sayfa), "suiDBNavigator1");
    suiDBNavigator1->setDataset(q);

    DBAdvGrid1 = adlandir(new DbGrid(sayfa), "DBAdvGrid1");
    DBAdvGrid1->setDataset(q);
    DBAdvGrid1->setColumns({
        { QStringLiteral("id"), QStringLiteral("Ürün No"), 60 },
        { QStringLiteral("urunadi"), QStringLiteral("Ürün Adı"), 210 },
        { QStringLiteral("kategori"), QStringLiteral("Kategori"), 140 },
        { QStringLiteral("fiyat"), QStringLiteral("Fiyat"), 80 },
        { QStringLiteral("kisakod"), QStringLiteral("Kısa Kod"), 70 },
        { QStringLiteral("aktif"), QStringLiteral("Aktif"), 50 },
    });
    // The delegates are children of the grid and go with it.
    DBAdvGrid1->setItemDelegateForColumn(4, new UrunSutunu(UrunSutunu::Fiyat, DBAdvGrid1));
    DBAdvGrid1->setItemDelegateForColumn(6, new UrunSutunu(UrunSutunu::Aktif, DBAdvGrid1));

    auto *duzen = new QVBoxLayout(sayfa);
    duzen->addLayout(alanlar);
    duzen->addWidget(suiDBNavigator1);
    duzen->addWidget(DBAdvGrid1, 1);
    return RzPageControl1;
}

Turunform::~Turunform()
{
    // The price field loses the focus as the window goes, when this screen is gone already.
    fiyat->disconnect(this);
}

void Turunform::FormShow()
{
    // An empty search lists every product.
    listele(QString());
    // Without the write right the fields are read-only: typing would start an edit that leaving
    // the row stores, past the navigator's check.
    if (!yetkiVar(Yetki::urun(), true)) {
        // This covers urunadi, kategori and kisakod; the price and the active box are not
        // DbLineEdits and are handled on their own below.
        for (DbLineEdit *e : findChildren<DbLineEdit *>())
            e->setReadOnly(true);
        fiyat->setReadOnly(true);
        aktif->setEnabled(false);
    }
}

void Turunform::XiButton1Click()
{
    // Leading and trailing spaces are dropped, so a search of only spaces lists every product.
    listele(suiedit1->text().trimmed());
}

void Turunform::listele(const QString &aranan)
{
    Dataset &q = dm().islemquery;
    // islemquery is shared with other screens, so it is closed and its SQL cleared before the new
    // statement.
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral(" select * from urunler where id is not null "));
    if (!aranan.isEmpty()) {
        q.addSql(QStringLiteral(" and (urunadi like :ara or kisakod like :ara or kategori like :ara)"));
        QString like = aranan;
        // The backslash is escaped first so the backslashes added for % and _ are not doubled;
        // "10%_" becomes "%10\%\_%", so a typed % or _ is meant literally and not as a wildcard.
        like.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        like.replace(QLatin1Char('%'), QStringLiteral("\\%"));
        like.replace(QLatin1Char('_'), QStringLiteral("\\_"));
        // The one :ara value serves all three columns.
        q.setParam(QStringLiteral("ara"), QStringLiteral("%") + like + QStringLiteral("%"));
    }
    // Sorted by category, then by name within it.
    q.addSql(QStringLiteral(" order by kategori, urunadi"));
    q.open();
}

void Turunform::fiyatGoster()
{
    // The operator's own "1250" stays while it is being typed.
    if (m_fiyatBag->isWriting())
        return;
    // A stored value kurusDb cannot read shows an empty field; the text is set only when it
    // differs, so an unchanged field keeps its cursor.
    const auto k = SiparisMetni::kurusDb(m_fiyatBag->value());
    const QString text = k ? SiparisMetni::tutarYaz(*k) : QString();
    if (text != fiyat->text())
        fiyat->setText(text);
}

void Turunform::fiyatYazildi(const QString &text)
{
    // With no active link, typing is undone by showing the stored value again.
    if (!m_fiyatBag->isActive()) {
        fiyatGoster();
        return;
    }
    // A price that is not (yet) an amount is kept in the field; storing checks it.
    if (const auto k = SiparisMetni::tutarOku(text))
        m_fiyatBag->write(SiparisMetni::dbMetni(*k));
    else if (text.trimmed().isEmpty())
        m_fiyatBag->write(SiparisMetni::dbMetni(0));
}

void Turunform::aktifGoster()
{
    const QVariant v = m_aktifBag->value();
    // Null, or any value but 1, leaves the box unchecked.
    aktif->setChecked(!v.isNull() && v.toInt() == 1);
}

bool Turunform::suiDBNavigator1BeforeAction(DbNavigator::Action action)
{
    switch (action) {
    case DbNavigator::Action::Insert:
    case DbNavigator::Action::Edit:
        // Starting an insert or an edit needs only the write right.
        return yetkiKontrol(Yetki::urun(), true);
    case DbNavigator::Action::Post:
        // The && stops at a missing right, so kaydetmedenOnce and its message run only for a user
        // who may write.
        return yetkiKontrol(Yetki::urun(), true) && kaydetmedenOnce();
    case DbNavigator::Action::Delete:
        return yetkiKontrol(Yetki::urun(), true) && silmedenOnce();
    default:
        return true;
    }
}

bool Turunform::kaydetmedenOnce()
{
    Dataset &q = dm().islemquery;
    // An empty price field counts as "0" for the check, so a card can be stored with no price
    // typed.
    const QString fiyatMetni = fiyat->text().trimmed().isEmpty() ? QStringLiteral("0") : fiyat->text();
    // denetle returns an empty string when the card passes and the message to show otherwise; the
    // current row's id goes with the entered values.
    const QString hata = UrunKarti::denetle(dm().connection(), q.value(QStringLiteral("id")),
        urunadi->text(), kategori->text(), fiyatMetni, kisakod->text());
    if (!hata.isEmpty()) {
        ui().info(hata);
        return false;
    }
    // A new card is active unless the box says otherwise; the name is stored without stray spaces.
    if (q.value(QStringLiteral("aktif")).isNull())
        q.setValue(QStringLiteral("aktif"), 1);
    // A price never written is stored as a zero amount in its database form.
    if (q.value(QStringLiteral("fiyat")).isNull())
        q.setValue(QStringLiteral("fiyat"), SiparisMetni::dbMetni(0));
    // A name with stray spaces, such as "  Çay   bardak ", is stored as "Çay bardak".
    if (urunadi->text() != urunadi->text().simplified())
        q.setValue(QStringLiteral("urunadi"), urunadi->text().simplified());
    return true;
}

bool Turunform::silmedenOnce()
{
    Dataset &q = dm().islemquery;
    // A new or empty row cannot appear in past orders, so the delete goes on.
    if (q.isEmpty() || q.state() == Dataset::State::Insert)
        return true;
    const QString ad = q.asString(QStringLiteral("urunadi"));
    // Use in past orders is looked up by the product's name, not by its id.
    if (!UrunKarti::siparisteKullanildi(dm().connection(), ad))
        return true;
    // Past orders name the product: it goes out of the order sheet but stays on the card list.
    if (q.value(QStringLiteral("aktif")).toInt() == 1
        && ui().yesNo(QStringLiteral("\"%1\" geçmiş siparişlerde kullanıldığı için silinemez.\n"
                                     "Pasif yapılsın mı? (Siparişte artık seçilemez.)")
                          .arg(ad),
            UiServices::applicationTitle())) {
        // The row goes into edit mode only if it is not already there, and post stores the
        // inactive flag at once.
        if (!q.isEditing())
            q.edit();
        q.setValue(QStringLiteral("aktif"), 0);
        q.post();
    } else if (q.value(QStringLiteral("aktif")).toInt() != 1) {
        ui().info(QStringLiteral("\"%1\" geçmiş siparişlerde kullanıldığı için silinemez; zaten pasif.").arg(ad));
    }
    // A product used in past orders is never deleted: the action is always dropped here, even when
    // it was made inactive.
    return false;
}

void Turunform::FormClose()
{
    // A card still being edited or inserted goes without being posted.
    dm().islemquery.close();
}
