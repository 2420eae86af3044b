/*
 * Edits the user accounts and their rights on two pages fed by the shared kullanicitable and
 * kullaniciyetki datasets. The side bar's new, edit and save buttons, also pressed by F1, F3 and
 * F2, choose a mode held at file scope. islemyap then saves the form's fields after checking that
 * the user name is free and hashing any typed password. Changes to either dataset refill the user
 * fields from kullanicitable's current row. Opening the rights page loads the selected user's
 * rights and creates any missing rows, and leaving that page or closing the screen stores a
 * pending rights edit. The rights grid and kullaniciyetki keep the same current row, with a flag
 * that stops them from driving each other in a loop.
 */
#include "kullaniciislemleri.h"
#include "sqlerror.h"

#include "adlandir.h"
#include "datamodule.h"
#include "dataset.h"
#include "dbgrid.h"
#include "errors.h"
#include "guard.h"
#include "password.h"
#include "uiservices.h"
#include "yetki.h"
#include "yetkimodel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// The mode lives at file scope, so it is shared by every Tkullaniciform and survives between
// showings. Only the new and edit buttons and setKayitModu change it.
int g_kayitModu = Tkullaniciform::Yok;

// What the user typed; an empty field is stored as an empty text, not as null.
QString metin(const QLineEdit *e)
{
    QString s = QStringLiteral("");
    s += e->text();
    return s;
}

QFont tahoma(int pixels, bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Builds a flat, left-aligned side-bar action that stretches to the bar's width.
QToolButton *eylem(QWidget *parent, const char *name, const QString &text)
{
    auto *b = adlandir(new QToolButton(parent), name);
    b->setText(text);
    b->setFont(tahoma(12, true));
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 4px; }"));
    return b;
}

// Builds a heading band over an inner layout and returns that layout through icerik for the caller
// to fill, so icerik must not be null.
QWidget *grup(QWidget *parent, const char *name, const QString &baslik, QVBoxLayout **icerik)
{
    auto *g = adlandir(new QWidget(parent), name);
    auto *l = new QVBoxLayout(g);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto *b = new QLabel(baslik, g);
    b->setFont(tahoma(13, true));
    b->setStyleSheet(QStringLiteral("QLabel { background: #2f6f98; color: white; padding: 4px; }"));
    l->addWidget(b);
    auto *alan = new QVBoxLayout;
    alan->setContentsMargins(6, 4, 6, 6);
    l->addLayout(alan);
    *icerik = alan;
    return g;
}

} // namespace

int Tkullaniciform::kayitModu()
{
    return g_kayitModu;
}

void Tkullaniciform::setKayitModu(int mod)
{
    g_kayitModu = mod;
}

// kur must run before FormCreate, which disables the save button and fills the edits.
Tkullaniciform::Tkullaniciform(QWidget *parent)
    : QDialog(parent)
{
    adlandir(this, "Tkullaniciform");
    setWindowTitle(QStringLiteral("Kullanıcı İşlemleri"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(780, 360);
    kur();
    FormCreate();
}

Tkullaniciform::~Tkullaniciform()
{
    // The grids let go of the shared datasets; kullanicitable stays open with its last result.
    suiDBGrid1->setDataset(nullptr);
    m_yetkiModel->setDataset(nullptr);
}

void Tkullaniciform::kur()
{
    auto *duzen = new QHBoxLayout(this);
    duzen->setContentsMargins(4, 4, 4, 4);
    duzen->addWidget(kurYanCubuk());

    RzPageControl1 = adlandir(new QTabWidget(this), "RzPageControl1");
    TabSheet1 = kurKullaniciSayfasi();
    TabSheet2 = kurYetkiSayfasi();
    RzPageControl1->addTab(TabSheet1, QStringLiteral("Kullanıcı İşlemleri"));
    RzPageControl1->addTab(TabSheet2, QStringLiteral("Kullanıcı Yetkileri"));
    duzen->addWidget(RzPageControl1, 1);

    // Tab goes from the search box and its button through the form's fields to the list.
    setTabOrder(RzEdit28, XiButton1);
    setTabOrder(XiButton1, suiEdit1);
    setTabOrder(suiEdit1, suiEdit2);
    setTabOrder(suiEdit2, suiEdit3);
    setTabOrder(suiEdit3, suiComboBox1);
    setTabOrder(suiComboBox1, suiDBGrid1);

    Dataset *kullanici = &dm().kullanicitable;
    Dataset *yetki = &dm().kullaniciyetki;
    // One handler serves both datasets, so a change in the rights table also refills the user
    // fields from kullanicitable's current row.
    const auto degisti = [this] { guarded([this] { DataSource1DataChange(); }); };
    for (Dataset *d : { kullanici, yetki }) {
        connect(d, &Dataset::currentChanged, this, degisti);
        connect(d, &Dataset::dataChanged, this, degisti);
        connect(d, &Dataset::reset, this, degisti);
    }
    connect(
        RzGroup1Items0, &QToolButton::clicked, this, [this] { guarded([this] { RzGroup1Items0Click(); }); });
    connect(
        RzGroup1Items1, &QToolButton::clicked, this, [this] { guarded([this] { RzGroup1Items1Click(); }); });
    connect(
        RzGroup1Items2, &QToolButton::clicked, this, [this] { guarded([this] { RzGroup1Items2Click(); }); });
    connect(XiButton1, &QPushButton::clicked, this, [this] { guarded([this] { XiButton1Click(); }); });
    // Entering the rights page reloads it for the selected user. Leaving it for any other page
    // stores an edited rights row.
    connect(RzPageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (RzPageControl1->widget(index) == TabSheet2)
            guarded([this] { TabSheet2Show(); });
        else
            yetkiSatiriniSakla();
    });

    // The form sees every key first.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

QWidget *Tkullaniciform::kurYanCubuk()
{
    RzGroupBar1 = adlandir(new QWidget(this), "RzGroupBar1");
    RzGroupBar1->setFixedWidth(209);
    RzGroupBar1->setStyleSheet(QStringLiteral("#RzGroupBar1 { background: #e6eef5; }"));
    auto *l = new QVBoxLayout(RzGroupBar1);
    l->setContentsMargins(4, 4, 4, 4);

    QVBoxLayout *g1 = nullptr;
    RzGroup1 = grup(RzGroupBar1, "RzGroup1", QStringLiteral("Kullanıcı İşlemleri"), &g1);
    RzGroup1Items0 = eylem(RzGroup1, "RzGroup1Items0", QStringLiteral("YENİ KULLANICI (F1) "));
    RzGroup1Items1 = eylem(RzGroup1, "RzGroup1Items1", QStringLiteral("KULLANICI DÜZENLE (F3)"));
    RzGroup1Items2 = eylem(RzGroup1, "RzGroup1Items2", QStringLiteral("KAYDET (F2)"));
    for (QToolButton *b : { RzGroup1Items0, RzGroup1Items1, RzGroup1Items2 })
        g1->addWidget(b);
    l->addWidget(RzGroup1);

    QVBoxLayout *g2 = nullptr;
    RzGroup2 = grup(RzGroupBar1, "RzGroup2", QStringLiteral("Sorgulama İşlemleri"), &g2);
    Label38 = adlandir(new QLabel(QStringLiteral("Aranacak Kelime ( Min 3 Harf )"), RzGroup2), "Label38");
    RzEdit28 = adlandir(new QLineEdit(RzGroup2), "RzEdit28");
    RzEdit28->setFixedWidth(185);
    XiButton1 = adlandir(new QPushButton(QStringLiteral("Kullanıcı Sorgula"), RzGroup2), "XiButton1");
    g2->addWidget(Label38);
    g2->addWidget(RzEdit28);
    g2->addWidget(XiButton1);
    l->addWidget(RzGroup2);
    l->addStretch(1);
    return RzGroupBar1;
}

QWidget *Tkullaniciform::kurKullaniciSayfasi()
{
    auto *sayfa = adlandir(new QWidget(this), "TabSheet1");
    suiEdit1 = adlandir(new QLineEdit(sayfa), "suiEdit1");
    suiEdit2 = adlandir(new QLineEdit(sayfa), "suiEdit2");
    // The password is never shown; at most what a stored password may be, so that what is
    // typed is what is stored.
    suiEdit3 = adlandir(new QLineEdit(sayfa), "suiEdit3");
    suiEdit3->setEchoMode(QLineEdit::Password);
    suiEdit3->setMaxLength(12);
    suiComboBox1 = adlandir(new QComboBox(sayfa), "suiComboBox1");
    // The box is editable and islemyap compares its text with "AKTİF", so any other text typed in
    // saves the user as inactive.
    suiComboBox1->setEditable(true);
    suiComboBox1->addItems({ QStringLiteral("AKTİF"), QStringLiteral("PASİF") });
    suiComboBox1->setCurrentIndex(0);

    suiDBGrid1 = adlandir(new DbGrid(sayfa), "suiDBGrid1");
    suiDBGrid1->setDataset(&dm().kullanicitable);
    suiDBGrid1->setColumns({
        { QStringLiteral("id"), QStringLiteral("No"), 0 },
        { QStringLiteral("adsoyad"), QStringLiteral("Adı Soyadı"), 0 },
        { QStringLiteral("kulad"), QStringLiteral("Kullanıcı Adı"), 71 },
        { QStringLiteral("aktif"), QStringLiteral("Aktif"), 35 },
        { QStringLiteral("songiris"), QStringLiteral("Son Giriş"), 119 },
    });
    suiDBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Ad Soyad"), suiEdit1);
    form->addRow(QStringLiteral("Kullanıcı Adı"), suiEdit2);
    form->addRow(QStringLiteral("Şifre"), suiEdit3);
    form->addRow(QStringLiteral("Durumu"), suiComboBox1);
    auto *l = new QVBoxLayout(sayfa);
    l->addLayout(form);
    l->addWidget(suiDBGrid1, 1);
    return sayfa;
}

QWidget *Tkullaniciform::kurYetkiSayfasi()
{
    auto *sayfa = adlandir(new QWidget(this), "TabSheet2");
    m_yetkiModel = new YetkiModel(this);
    m_yetkiModel->setDataset(&dm().kullaniciyetki);
    m_yetkiModel->setColumns({
        { QStringLiteral("yetkiadi"), QStringLiteral("Yetki Adı"), 180 },
        { QStringLiteral("okuma"), QStringLiteral("Okuma"), 75 },
        { QStringLiteral("yazma"), QStringLiteral("Yazma"), 84 },
    });
    suiDBGrid2 = adlandir(new QTableView(sayfa), "suiDBGrid2");
    suiDBGrid2->setModel(m_yetkiModel);
    suiDBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    suiDBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    suiDBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    suiDBGrid2->verticalHeader()->setVisible(false);
    // Column 0 is the row indicator and the data columns start at 1, which is why
    // yetkiSatiriDegisti never selects column 0.
    suiDBGrid2->setColumnWidth(0, DatasetModel::IndicatorWidth);
    suiDBGrid2->setColumnWidth(1, 180);
    suiDBGrid2->setColumnWidth(2, 75);
    suiDBGrid2->setColumnWidth(3, 84);

    // The grid's row and the dataset's row follow each other; leaving an edited row stores it.
    connect(suiDBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            Dataset &y = dm().kullaniciyetki;
            // The flag breaks the loop: setRecNo raises currentChanged, which calls
            // yetkiSatiriDegisti, which would move the grid again.
            if (m_yetkiSenkron || !current.isValid() || current.row() == y.recNo())
                return;
            m_yetkiSenkron = true;
            guarded([&] { y.setRecNo(current.row()); });
            m_yetkiSenkron = false;
            // When setRecNo failed or stopped on another row, the grid is put back on the
            // dataset's row, so the two never disagree.
            if (y.recNo() != current.row())
                yetkiSatiriDegisti(y.recNo());
        });
    connect(&dm().kullaniciyetki, &Dataset::currentChanged, this, &Tkullaniciform::yetkiSatiriDegisti);
    connect(m_yetkiModel, &QAbstractItemModel::modelReset, this,
        [this] { yetkiSatiriDegisti(dm().kullaniciyetki.recNo()); });

    Label39 = adlandir(new QLabel(sayfa), "Label39");
    auto *l = new QVBoxLayout(sayfa);
    l->addWidget(Label39);
    l->addWidget(suiDBGrid2);
    return sayfa;
}

// Moves the grid to the dataset's row. A row below 0 clears the current index. Otherwise the
// column in use is kept, but column 0 or no column (-1) becomes 1, and column 3 stays 3.
void Tkullaniciform::yetkiSatiriDegisti(int row)
{
    if (m_yetkiSenkron)
        return;
    m_yetkiSenkron = true;
    if (row < 0) {
        suiDBGrid2->selectionModel()->clearCurrentIndex();
    } else {
        // The rows up to the target are fetched first so that the index below refers to an
        // existing row.
        m_yetkiModel->fetchUpTo(row);
        const QModelIndex i = m_yetkiModel->index(row, qMax(1, suiDBGrid2->currentIndex().column()));
        suiDBGrid2->selectionModel()->setCurrentIndex(
            i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_yetkiSenkron = false;
}

void Tkullaniciform::FormCreate()
{
    Dataset &t = dm().kullanicitable;
    // The shared table may already be open with an earlier search, and then it is reused as it
    // stands.
    if (!t.isOpen())
        t.open();
    RzGroup1Items2->setEnabled(false);
    DataSource1DataChange();
}

void Tkullaniciform::DataSource1DataChange()
{
    const Dataset &t = dm().kullanicitable;
    // Nothing is refilled while a row is being edited or inserted, so typed values are not
    // overwritten. An empty table leaves the fields as they are.
    if (t.recordCount() < 1 || t.isEditing())
        return;
    suiEdit1->setText(t.asString(QStringLiteral("adsoyad")));
    suiEdit2->setText(t.asString(QStringLiteral("kulad")));
    // The stored password is a hash: it is never put into the form.
    suiEdit3->clear();
    const QVariant aktif = t.value(QStringLiteral("aktif"));
    // An aktif of 1 shows "AKTİF". A value of 0, null or anything else shows "PASİF".
    suiComboBox1->setEditText(
        !aktif.isNull() && aktif.toInt() == 1 ? QStringLiteral("AKTİF") : QStringLiteral("PASİF"));
}

void Tkullaniciform::RzGroup1Items0Click()
{
    // The Durumu box is left as it was, so a new user takes whatever status it shows.
    suiEdit1->clear();
    suiEdit2->clear();
    suiEdit3->clear();
    RzGroup1Items2->setEnabled(true);
    g_kayitModu = Yeni;
}

void Tkullaniciform::RzGroup1Items1Click()
{
    // Edit mode saves the fields as they stand, which DataSource1DataChange filled from the
    // current row.
    g_kayitModu = Duzenle;
    RzGroup1Items2->setEnabled(true);
}

void Tkullaniciform::RzGroup1Items2Click()
{
    // The save button is disabled again only after a success. After a refusal it stays enabled, so
    // the same mode can be retried.
    if (islemyap(g_kayitModu))
        RzGroup1Items2->setEnabled(false);
}

bool Tkullaniciform::kulladKullaniliyor(const QString &kulad, const QVariant &haricId)
{
    // Compared as the login compares it (the column's collation), so that a name the login would
    // confuse with another is refused.
    QSqlQuery q(dm().connection());
    // A null haricId counts every row with the name. Otherwise the row being edited is excluded,
    // so keeping one's own name is not a clash. If the query returns no row, the name counts as
    // free.
    q.prepare(haricId.isNull()
            ? QStringLiteral("select count(*) from kullanicilar where kulad = :kulad")
            : QStringLiteral("select count(*) from kullanicilar where kulad = :kulad and id <> :id"));
    q.bindValue(QStringLiteral(":kulad"), kulad);
    if (!haricId.isNull())
        q.bindValue(QStringLiteral(":id"), haricId);
    if (!q.exec())
        sorguHatasi(q.lastError());
    return q.next() && q.value(0).toInt() > 0;
}

// Another desk may have stored the same name since the check above: the server's unique key
// refuses it, and the user hears the same words as for the check.
static bool kaydet(Dataset &t)
{
    try {
        t.post();
    } catch (const DbError &e) {
        // Only this native code is turned into the message. Every other database error goes on to
        // the caller.
        if (e.nativeCode() != 1062)
            throw;
        ui().info(QStringLiteral("Bu kullanıcı adı kullanılıyor"));
        return false;
    }
    return true;
}

bool Tkullaniciform::islemyap(int mod)
{
    Dataset &t = dm().kullanicitable;
    // A longer user name is stored cut to the column's 20 characters: the cut text is what
    // must be free.
    const QString kulad = metin(suiEdit2).left(20);
    // The status is decided by the box's text alone: 1 for "AKTİF", 0 for anything else.
    const int aktif = suiComboBox1->currentText() == QStringLiteral("AKTİF") ? 1 : 0;
    if (mod == Duzenle) {
        // There is nothing to edit when the table is closed or empty, or when its row is still
        // being inserted.
        if (!t.isOpen() || t.recordCount() == 0 || t.state() == Dataset::State::Insert) {
            ui().info(QStringLiteral("Lütfen bir kullanıcı seçiniz"));
            return false;
        }
        if (kulladKullaniliyor(kulad, t.value(QStringLiteral("id")))) {
            ui().info(QStringLiteral("Bu kullanıcı adı kullanılıyor"));
            return false;
        }
        t.edit();
        t.setValue(QStringLiteral("adsoyad"), metin(suiEdit1));
        t.setValue(QStringLiteral("kulad"), kulad);
        // An empty password field keeps the password.
        if (!suiEdit3->text().isEmpty())
            t.setValue(QStringLiteral("sifre"), Password::hash(suiEdit3->text()));
        t.setValue(QStringLiteral("aktif"), aktif);
        if (!kaydet(t))
            return false;
        ui().info(QStringLiteral("Kullanıcı Bilgileri Güncellendi"));
        return true;
    }
    if (mod == Yeni) {
        if (kulladKullaniliyor(kulad, QVariant())) {
            ui().info(QStringLiteral("Bu kullanıcı adı kullanılıyor"));
            return false;
        }
        // After a failed post the row is still being inserted: this is the retry.
        if (t.state() != Dataset::State::Insert)
            t.insert();
        t.setValue(QStringLiteral("adsoyad"), metin(suiEdit1));
        t.setValue(QStringLiteral("kulad"), kulad);
        t.setValue(QStringLiteral("sifre"), Password::hash(suiEdit3->text()));
        t.setValue(QStringLiteral("aktif"), aktif);
        // Every new user row gets the text "1" in its yetki column.
        t.setValue(QStringLiteral("yetki"), QStringLiteral("1"));
        if (!kaydet(t))
            return false;
        ui().info(QStringLiteral("Kullanıcı Bilgileri Kaydedildi"));
        return true;
    }
    // Any other mode, Yok included, saves nothing and returns true, which disables the save
    // button.
    return true;
}

void Tkullaniciform::XiButton1Click()
{
    // The text is a value: a quote cannot end the literal; "%" and "_" act as wildcards.
    Dataset &t = dm().kullanicitable;
    // The dataset is closed before its SQL is rebuilt. Example: typing "ay" binds "%ay%", which
    // lists every name containing "ay" anywhere. An empty box binds "%%", which lists every user
    // with a non-null name.
    t.close();
    t.clearSql();
    t.addSql(QStringLiteral("Select * from kullanicilar where id is not null"));
    t.addSql(QStringLiteral(" and adsoyad like :ara"));
    t.setParam(QStringLiteral("ara"), QString(QLatin1Char('%') + RzEdit28->text() + QLatin1Char('%')));
    t.open();
}

void Tkullaniciform::TabSheet2Show()
{
    const Dataset &t = dm().kullanicitable;
    Dataset &y = dm().kullaniciyetki;
    // id is null when the user table is closed or empty, and then no rights are loaded.
    const QVariant id = t.isOpen() && t.recordCount() > 0 ? t.value(QStringLiteral("id")) : QVariant();
    // Closing first means that, with no user selected, the grid shows no rights rather than the
    // previous user's.
    y.close();
    if (id.isNull()) {
        ui().info(QStringLiteral("Lütfen bir kullanıcı seçiniz"));
        return;
    }
    y.clearSql();
    y.addSql(QStringLiteral("Select * from kullaniciyetkiler where id is not null"));
    // An integer key read from the database, written as a number.
    y.addSql(QStringLiteral(" and kulid =") + QString::number(id.toInt()));
    y.open();
    Label39->setText(QStringLiteral("Yetkileri gösterilen kullanıcı: %1 (%2)")
                         .arg(t.asString(QStringLiteral("adsoyad")), t.asString(QStringLiteral("kulad"))));
    // Rows are made only for the rights the user has none for yet (a new user, or rights added
    // since), with the column defaults; the message says so only then.
    QStringList var;
    // Example: if Yetki::adlar() gives five names and the user already has three of them, two rows
    // are appended and posted one at a time, and the message is shown once.
    for (int r = 0; r < y.recordCount(); ++r)
        var << y.valueAt(r, QStringLiteral("yetkiadi")).toString();
    bool eklendi = false;
    for (const QString &ad : Yetki::adlar()) {
        if (var.contains(ad))
            continue;
        y.append();
        y.setValue(QStringLiteral("kulid"), id.toInt());
        y.setValue(QStringLiteral("yetkiadi"), ad);
        y.post();
        eklendi = true;
    }
    // The first right becomes current, and the grid follows it through currentChanged.
    y.first();
    if (eklendi)
        ui().info(QStringLiteral("Yetkiler Sisteme Başarı ile Yüklendi"));
}

void Tkullaniciform::yetkiSatiriniSakla()
{
    // A ticked box on the row last touched is stored when the page or the screen is left too.
    Dataset &y = dm().kullaniciyetki;
    if (!y.isEditing())
        return;
    // guarded returns false when the post failed. The edit is then cancelled so the page or the
    // screen can still be left.
    if (!guarded([&] { y.post(); }))
        y.cancel();
}

bool Tkullaniciform::FormKeyPress(int key)
{
    // F1, F3 and F2, written on the side bar's buttons, press them (when they are enabled).
    const QHash<int, QToolButton *> tuslar { { Qt::Key_F1, RzGroup1Items0 }, { Qt::Key_F3, RzGroup1Items1 },
        { Qt::Key_F2, RzGroup1Items2 } };
    // value() returns nullptr for a key that is not in the table, so other keys fall through to
    // the Esc check.
    if (QToolButton *b = tuslar.value(key)) {
        if (b->isEnabled())
            b->click();
        // The key is taken even when its button is disabled, so it never reaches the focused
        // control.
        return true;
    }
    if (key != Qt::Key_Escape)
        return false;
    close();
    return true;
}

bool Tkullaniciform::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on every child, so the function keys and Esc act whichever control has the
    // focus. Returning true keeps the control from seeing them.
    if (event->type() == QEvent::KeyPress && FormKeyPress(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Handles keys that reach the dialog itself rather than one of its children.
void Tkullaniciform::keyPressEvent(QKeyEvent *event)
{
    if (!FormKeyPress(event->key()))
        QDialog::keyPressEvent(event);
}

void Tkullaniciform::done(int result)
{
    // Reject from the close box and Esc both end here, so a pending rights edit is stored however
    // the screen closes.
    yetkiSatiriniSakla();
    QDialog::done(result);
}
