/*
 * Tmusteriaraform is a modal picker over the shared work query islemquery. Its first showing lists
 * every customer, each change of the search text reruns musteriAra capped at Sinir rows, and
 * "Tümünü Göster" reruns it without the cap. Enter in the text or the grid, a double click, Esc
 * and the close box all end in done(), which writes the current row's telefon1 into the target
 * box. The target is held through a QPointer, so a box destroyed meanwhile is skipped. The
 * destructor detaches the grid but leaves the query open.
 */
#include "musteriara.h"

#include "adlandir.h"
#include "datamodule.h"
#include "dataset.h"
#include "dbgrid.h"
#include "guard.h"
#include "musteriarama.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tmusteriaraform::Tmusteriaraform(QLineEdit *hedef, QWidget *parent)
    : QDialog(parent)
    , m_hedef(hedef)
{
    adlandir(this, "Tmusteriaraform");
    setWindowTitle(QStringLiteral("Müşteri Arama Formu"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(358, 350);

    auto *label = new QLabel(QStringLiteral("Müşteri Ara"), this);
    suiedit1 = adlandir(new QLineEdit(this), "suiedit1");
    XiButton1 = adlandir(new QPushButton(QStringLiteral("Listele"), this), "XiButton1");
    // Enter picks the customer; it is not "Listele", which the typing already does.
    XiButton1->setAutoDefault(false);
    DBAdvGrid1 = adlandir(new DbGrid(this), "DBAdvGrid1");
    DBAdvGrid1->setMinimumHeight(250);
    // The grid reads islemquery, the same query that FormShow and musteriAra close and reopen.
    DBAdvGrid1->setDataset(&dm().islemquery);
    DBAdvGrid1->setColumns({
        { QStringLiteral("adisoyadi"), QStringLiteral("Adı Soyadı"), 162 },
        { QStringLiteral("telefon1"), QStringLiteral("Telefon 1"), 120 },
    });

    auto *ust = new QHBoxLayout;
    ust->addWidget(label);
    ust->addWidget(suiedit1, 1);
    ust->addWidget(XiButton1);
    // Sinir is formatted with Turkish digit grouping, so 1000 reads "1.000".
    lblSinir = adlandir(new QLabel(QStringLiteral("İlk %1 müşteri gösteriliyor.")
                                        .arg(QLocale(QLocale::Turkish, QLocale::Turkey).toString(Sinir)),
                            this),
        "lblSinir");
    btnTumu = adlandir(new QPushButton(QStringLiteral("Tümünü Göster"), this), "btnTumu");
    btnTumu->setAutoDefault(false);
    auto *alt = new QHBoxLayout;
    alt->addWidget(lblSinir, 1);
    alt->addWidget(btnTumu);
    // The note and its button stay hidden until a capped search fills a whole page.
    sinirGoster(false);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(ust);
    duzen->addWidget(DBAdvGrid1, 1);
    duzen->addLayout(alt);

    // Live search: every keystroke reopens the query.
    connect(suiedit1, &QLineEdit::textChanged, this, [this] { guarded([this] { XiButton1Click(); }); });
    connect(XiButton1, &QPushButton::clicked, this, [this] { guarded([this] { XiButton1Click(); }); });
    connect(btnTumu, &QPushButton::clicked, this, [this] { guarded([this] { btnTumuClick(); }); });
    connect(DBAdvGrid1, &DbGrid::rowActivated, this, [this] { guarded([this] { DBAdvGrid1DblClick(); }); });
    // Both filters let Enter and the arrow keys be handled here before the widgets themselves see
    // them.
    suiedit1->installEventFilter(this);
    DBAdvGrid1->installEventFilter(this);
}

bool Tmusteriaraform::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Enter, in the search text or in the list, picks the customer the list shows selected.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        guarded([this] { DBAdvGrid1DblClick(); });
        // Consuming the key keeps the line edit or the grid from also acting on it.
        return true;
    }
    // Up and Down in the search text move through the list, so the hands stay on the keys.
    if (watched == suiedit1
        && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        // The same event goes to the grid, so its selection moves while focus stays in the text.
        QCoreApplication::sendEvent(DBAdvGrid1, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

Tmusteriaraform::~Tmusteriaraform()
{
    // The grid lets go of the shared query before it goes; the query stays open with the last
    // search result.
    DBAdvGrid1->setDataset(nullptr);
}

void Tmusteriaraform::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs on the first showing only, so hiding and showing again keeps the current
    // search result.
    if (!m_gosterildi) {
        m_gosterildi = true;
        guarded([this] { FormShow(); });
    }
}

void Tmusteriaraform::FormShow()
{
    Dataset &q = dm().islemquery;
    // Close, then clear, then add the SQL, then open; musteriAra rebuilds the query in the same
    // order.
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("Select * from musteriler where id is not null"));
    q.open();
}

void Tmusteriaraform::XiButton1Click()
{
    // The note shows only when musteriAra reports that the capped list may have stopped at Sinir.
    sinirGoster(musteriAra(dm().islemquery, suiedit1->text(), Sinir));
}

void Tmusteriaraform::btnTumuClick()
{
    // Without a cap, musteriAra returns false, so the note and the button hide again.
    sinirGoster(musteriAra(dm().islemquery, suiedit1->text()));
    // Focus moves to the list so that Enter and the arrows pick from the full result.
    DBAdvGrid1->setFocus();
}

void Tmusteriaraform::sinirGoster(bool sinirli)
{
    lblSinir->setVisible(sinirli);
    btnTumu->setVisible(sinirli);
}

void Tmusteriaraform::DBAdvGrid1DblClick()
{
    // done() calls FormClose again when close() ends the dialog, and it writes the same number a
    // second time.
    FormClose();
    close();
}

void Tmusteriaraform::FormClose()
{
    // QPointer becomes null once the target box is destroyed.
    if (!m_hedef)
        return;
    const Dataset &q = dm().islemquery;
    // A closed or empty list clears the box rather than leaving an older number in it.
    if (q.isOpen() && q.recordCount() > 0)
        m_hedef->setText(q.value(QStringLiteral("telefon1")).toString());
    else
        m_hedef->clear();
}

void Tmusteriaraform::done(int result)
{
    // Every way out (double click, Esc, the close box) hands back the current row.
    guarded([this] { FormClose(); });
    QDialog::done(result);
}
