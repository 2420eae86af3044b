// Every screen, opened at its default size in the program's style and in Turkish, shows every
// caption whole: no label, button, check box, radio button or drop-down list whose text is
// wider than the room the control gives it, and grid columns wide enough for their headers and
// their short values (numbers, dates, times, states).
#include "anaekran.h"
#include "appstyle.h"
#include "datamodule.h"
#include "designerdialog.h"
#include "gelencagri.h"
#include "girisekrani.h"
#include "inifile.h"
#include "kayitekrani_helper.h"
#include "kullaniciislemleri.h"
#include "musteriara.h"
#include "musteriler.h"
#include "previewdialog.h"
#include "report.h"
#include "siparisler.h"
#include "subeler.h"
#include "turkce.h"
#include "yedekleme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionToolButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <functional>

namespace
{

// Removes the mnemonic markers from a caption. "&&" first becomes a \x01 marker so that the
// removal of single "&" leaves it alone; the marker then turns back into "&". For example, "A&&B"
// gives "A&B".
QString plain(QString text)
{
    // "&Kaydet" shows as "Kaydet"; "&&" as "&".
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Width of the longest line of a caption that may span several lines. "Ad\nSoyad" takes the width
// of "Soyad".
int widest(const QFontMetrics &fm, const QString &text)
{
    int w = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

// Names a control in fault messages as "objectName (ClassName)".
QString where(QWidget *w)
{
    return QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
}

// The room a control gives its text and the width its text takes; {0, 0} when it has none.
struct Fit {
    // Pixels the control offers its text.
    int room = 0;
    // Pixels the text would take, including any icon and, for tool buttons, the style's padding.
    int needed = 0;
    // The text that was measured, quoted in the fault message.
    QString text;
};

// Measures controls with the same QStyle rectangles the style draws them in, so the result follows
// the installed style. Controls of any other type return {}, and check never reports them because
// 0 is not greater than 0.
Fit measure(QWidget *w)
{
    const QFontMetrics fm = w->fontMetrics();
    if (auto *l = qobject_cast<QLabel *>(w)) {
        // Rich text and word-wrapped labels are skipped: their width is not one line in these font
        // metrics.
        if (l->text().isEmpty() || Qt::mightBeRichText(l->text()) || l->wordWrap())
            return {};
        // A label's text area is its contents rect less the margin on both sides and the indent; a
        // negative indent counts as 0.
        const int margins = 2 * l->margin() + qMax(0, l->indent());
        // A plain-text label shows "&" as it is, so only other formats have their markers removed.
        const QString t = l->textFormat() == Qt::PlainText ? l->text() : plain(l->text());
        return { l->contentsRect().width() - margins, widest(fm, t), t };
    }
    if (auto *c = qobject_cast<QCheckBox *>(w)) {
        QStyleOptionButton o;
        o.initFrom(c);
        o.text = c->text();
        // The contents rectangle is the room beside the indicator, as the style lays it out for
        // this text.
        const QRect r = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c);
        return { r.width(), widest(fm, plain(c->text())), c->text() };
    }
    if (auto *rb = qobject_cast<QRadioButton *>(w)) {
        QStyleOptionButton o;
        o.initFrom(rb);
        o.text = rb->text();
        const QRect r = rb->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, rb);
        return { r.width(), widest(fm, plain(rb->text())), rb->text() };
    }
    if (auto *b = qobject_cast<QPushButton *>(w)) {
        if (b->text().isEmpty())
            return {};
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        o.icon = b->icon();
        o.iconSize = b->iconSize();
        // The flat flag is passed because the style may give a flat button different content
        // margins.
        o.features = b->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        const QRect r = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
        // An icon takes its width plus 4 pixels next to the text.
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        return { r.width(), widest(fm, plain(b->text())) + icon, b->text() };
    }
    if (auto *t = qobject_cast<QToolButton *>(w)) {
        // Icon-only tool buttons show no text. A button following the style with an icon set is
        // skipped too.
        if (t->text().isEmpty() || t->toolButtonStyle() == Qt::ToolButtonIconOnly
            || (t->toolButtonStyle() == Qt::ToolButtonFollowStyle && !t->icon().isNull()))
            return {};
        QStyleOptionToolButton o;
        o.initFrom(t);
        o.text = t->text();
        o.toolButtonStyle = t->toolButtonStyle();
        const int icon = t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? t->iconSize().width() + 4 : 0;
        // sizeFromContents adds the style's frame and padding to the bare text size. The result is
        // compared with the button's full width.
        const QSize needed = t->style()->sizeFromContents(
            QStyle::CT_ToolButton, &o, QSize(widest(fm, plain(t->text())) + icon, fm.height()), t);
        return { t->width(), needed.width(), t->text() };
    }
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = c->isEditable();
        o.frame = c->hasFrame();
        const QRect r = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        // Every item, since any of them may be the one shown; an edit line has its own margin.
        Fit f { r.width() - (c->isEditable() ? 6 : 0), 0, QString() };
        for (int i = 0; i < c->count(); ++i) {
            const int iw = fm.horizontalAdvance(c->itemText(i))
                + (c->itemIcon(i).isNull() ? 0 : c->iconSize().width() + 4);
            // Keeps the widest item and its text, so the message names the item that does not fit.
            if (iw > f.needed) {
                f.needed = iw;
                f.text = c->itemText(i);
            }
        }
        return f;
    }
    return {};
}

// Every control of the window that shows now, and every grid's headers and short values.
void check(QWidget *window, const QString &screen, QStringList &faults)
{
    // Every descendant widget is measured, not only direct children.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Controls hidden on this page, or with no width yet, are skipped.
        if (!w->isVisibleTo(window) || w->width() <= 0)
            continue;
        const Fit f = measure(w);
        if (f.needed > f.room)
            faults << QStringLiteral("%1: %2 \"%3\" needs %4 px, has %5")
                          .arg(screen, where(w), f.text)
                          .arg(f.needed)
                          .arg(f.room);
        auto *grid = qobject_cast<QTableView *>(w);
        if (!grid || !grid->model())
            continue;
        // Headers are measured in bold with 12 pixels added, cells in the grid's font with 8
        // pixels added.
        QFont bold = grid->horizontalHeader()->font();
        bold.setBold(true);
        const QFontMetrics hf(bold), cf(grid->font());
        const QAbstractItemModel *m = grid->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const int width = grid->columnWidth(c);
            const QString header = m->headerData(c, Qt::Horizontal).toString();
            if (hf.horizontalAdvance(header) + 12 > width)
                faults << QStringLiteral("%1: %2 column \"%3\" is %4 px for its header")
                              .arg(screen, where(grid), header)
                              .arg(width);
            // Only the first 50 rows are read. Only values of at most 24 characters are checked,
            // so long free text such as descriptions may be cut off without a fault.
            for (int r = 0; r < qMin(m->rowCount(), 50); ++r) {
                const QString v = m->index(r, c).data().toString();
                if (v.size() <= 24 && cf.horizontalAdvance(v) + 8 > width)
                    faults << QStringLiteral("%1: %2 column \"%3\" is %4 px for \"%5\"")
                                  .arg(screen, where(grid), header)
                                  .arg(width)
                                  .arg(v);
            }
        }
    }
}

// Checks the window on each page of its page controls in turn.
QStringList checkAllPages(QWidget *window, const QString &screen)
{
    QStringList faults;
    check(window, screen, faults);
    // Each visible tab widget shows one page at a time, so each other enabled page is brought
    // forward and the whole window is checked again. Faults on those pages carry "screen / page"
    // in their text.
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisibleTo(window))
            continue;
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == was || !tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            // Lets the layout give the new page's controls their sizes before they are measured.
            QCoreApplication::processEvents();
            check(window, screen + QStringLiteral(" / ") + tabs->tabText(i), faults);
        }
        // Puts back the page that was showing, so the next tab widget is checked as the screen
        // first opened.
        tabs->setCurrentIndex(was);
    }
    // The same message can come more than once, for example when one value fills several rows of a
    // column; each is kept once.
    faults.removeDuplicates();
    return faults;
}

} // namespace

class TestTextFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyTextIsWhole_data();
    void everyTextIsWhole();
    void comboShowsItsArrow();

private:
    std::unique_ptr<KayitEkraniOrtami> m_ortam;
    std::unique_ptr<Tanaekranform> m_ana;
};

void TestTextFit::initTestCase()
{
    // Language and style are installed before any window exists, so every screen opens with the
    // captions and metrics being checked.
    Turkce::install(*qApp);
    AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    m_ortam = std::make_unique<KayitEkraniOrtami>(QStringLiteral("screens_textfit"));
    // Rows with the longest values of each kind, so that the grids show them.
    QSqlDatabase db = m_ortam->db();
    for (const char *sql : {
             "insert into subeler (Id, subeadi) values (1, 'Merkez Şube'), (2, 'Kadıköy Şubesi')",
             "insert into musteriler (Id, adisoyadi, telefon1, telefon2, il, ilce, kayittarih, dogumtarihi)"
             " values (1, 'Şükrü Öztürk', '05321234567', '02164445566', 'İSTANBUL', 'KADIKÖY', '2026-12-14',"
             " '1980-02-28')",
             "insert into cagrilar (musterino, telefon, tarih, saat, islemdurumu, hat, sube) values"
             " (1, '05321234567', '2026-12-14', '13:31:08', 'CEVAPLANDI', 'L1', 2),"
             " (0, '08502223344', '2026-12-28', '22:48:59', 'CEVAPSIZ', 'L4', null),"
             " (0, '02124445566', '2026-12-28', '08:08:08', 'İPTAL', 'L2', null)",
             "insert into siparisler (musterino, cagrino, tarih, saat, odemeturu, sube, tutar, durum,"
             " teslimtarihi, teslimsaati, aciklama) values"
             " (1, 1, '2026-12-14', '13:31:08', 'KREDİ KARTI', 2, 12500.50, 'TESLİM EDİLDİ', '2026-12-28',"
             " '22:30', '2 lahmacun'),"
             " (1, 1, '2026-12-14', '13:40:00', 'NAKİT', 1, 48.00, 'GÖNDERİLDİ', '2026-12-14', '14:00', 'su'),"
             " (1, 1, '2026-12-14', '13:41:00', 'YEMEK KARTI', 1, 99.90, 'HAZIRLANIYOR', '2026-12-14',"
             " '14:00', 'ayran'),"
             " (1, 1, '2026-12-14', '13:42:00', 'NAKİT', 1, 10.00, 'İPTAL EDİLDİ', '2026-12-14', '14:00', 'x')",
             "insert into kullanicilar (adsoyad, kulad, sifre, aktif, songiris) values"
             " ('Ayşe Kaya', 'ayse', 'x', 1, '28.12.2026 22:48:59')" }) {
        QSqlQuery q(db);
        // Statements go through fromUtf8 because their literals hold Turkish letters. Each failure
        // reports the server's error.
        QVERIFY2(q.exec(QString::fromUtf8(sql)), qPrintable(q.lastError().text()));
    }
    m_ana = m_ortam->anaekran();
}

void TestTextFit::everyTextIsWhole_data()
{
    // Each row holds a function that opens one screen, so the screen is built only when its own
    // row runs.
    QTest::addColumn<std::function<QWidget *()>>("open");
    Tanaekranform *ana = m_ana.get();
    const auto ini = m_ortam->klasor() + QStringLiteral("velorin.ini");
    QTest::newRow("Tkulgiris") << std::function<QWidget *()>([] { return new Tkulgiris; });
    // The main screen is the shared one, owned by m_ana; everyTextIsWhole does not delete it.
    QTest::newRow("Tanaekranform") << std::function<QWidget *()>([ana] { return ana; });
    QTest::newRow("Tmusteriform") << std::function<QWidget *()>([ana] { return new Tmusteriform(ana); });
    QTest::newRow("Tmusteriaraform") << std::function<QWidget *()>([ana] {
        // The search screen is given a hidden line edit of the main screen as its target.
        auto *hedef = new QLineEdit(ana);
        hedef->hide();
        return new Tmusteriaraform(hedef, ana);
    });
    QTest::newRow("Tsiparisform") << std::function<QWidget *()>([ana] { return new Tsiparisform(*ana); });
    QTest::newRow("Tgelencagriform") << std::function<QWidget *()>([ana] { return new Tgelencagriform(ana); });
    QTest::newRow("Tsubeform") << std::function<QWidget *()>([ana] { return new Tsubeform(ana); });
    QTest::newRow("Tkullaniciform") << std::function<QWidget *()>([ana] { return new Tkullaniciform(ana); });
    QTest::newRow("Tyedeklemeform") << std::function<QWidget *()>([ana, ini] {
        // Static, so the settings object outlives the lambda and stays alive while the dialog that
        // refers to it is used.
        static IniFile ayarlar(ini);
        return new Tyedeklemeform(&ayarlar, ana);
    });
    const QString makbuz = m_ortam->klasor() + QStringLiteral("raporlar/siparismakbuzu.fr3");
    QTest::newRow("TfrxPreviewForm") << std::function<QWidget *()>([ana, makbuz] {
        // Static for the same reason. The receipt report is loaded again each time the row runs.
        static Report rapor;
        rapor.load(makbuz);
        return new PreviewDialog(rapor, ana);
    });
    QTest::newRow("TfrxDesignerForm") << std::function<QWidget *()>([ana, makbuz] {
        static Report rapor;
        rapor.load(makbuz);
        return new DesignerDialog(rapor, ana);
    });
}

void TestTextFit::everyTextIsWhole()
{
    QFETCH(std::function<QWidget *()>, open);
    QWidget *screen = open();
    // Only screens built by the row's function are closed and deleted here; the main screen stays
    // for later rows.
    const bool own = screen != m_ana.get();
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    // Lets pending layout and paint events finish before anything is measured.
    QCoreApplication::processEvents();
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // TAVLORA_SHOTS=folder keeps a picture of each screen, to look at them as a user would.
    if (const QString shots = qEnvironmentVariable("TAVLORA_SHOTS"); !shots.isEmpty())
        screen->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    // Faults are gathered before the screen is deleted. The check is made afterwards, so a failing
    // row still frees its screen.
    const QStringList faults = checkAllPages(screen, name);
    if (own) {
        screen->close();
        delete screen;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestTextFit::comboShowsItsArrow()
{
    // The program's style draws the drop-down arrow, so that an operator sees that a list exists.
    QComboBox combo;
    combo.addItems({ QStringLiteral("NAKİT"), QStringLiteral("KREDİ KARTI") });
    // 160 by 28 pixels gives the style room to draw the arrow.
    combo.resize(160, 28);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QStyleOptionComboBox o;
    o.initFrom(&combo);
    const QRect arrow = combo.style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxArrow, &combo);
    // The style must give the arrow more than 8 pixels.
    QVERIFY(arrow.width() > 8);
    const QImage img = combo.grab().toImage();
    // Arrow pixels are compared with this ink colour.
    const QColor ink(0x2f, 0x5d, 0x8a);
    int dark = 0;
    for (int y = arrow.top(); y <= arrow.bottom(); ++y) {
        for (int x = arrow.left(); x <= arrow.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // A pixel counts when its red, green and blue differences from the ink add up to under
            // 90. A pixel of (0x30, 0x5d, 0x8a) differs by 1 and counts.
            dark += qAbs(c.red() - ink.red()) + qAbs(c.green() - ink.green()) + qAbs(c.blue() - ink.blue()) < 90;
        }
    }
    // At least 6 pixels near the ink colour must fall inside the arrow's rectangle.
    QVERIFY2(dark >= 6, qPrintable(QString::number(dark)));
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
