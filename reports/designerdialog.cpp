/*
 * Builds the modal designer window around a ReportDesigner, which holds and edits the template,
 * and a DesignerScene, which draws it in the view. Tool bar actions, the property panel, the field
 * tree and the arrow and Delete keys all become ReportDesigner calls run inside guarded. The
 * designer's changed signal refreshes undo, redo and the title and rebuilds the scene on the next
 * event-loop pass. Its selectionChanged signal refills the panel through showSelection, which
 * raises m_updating so that the panel's own widget updates are not sent back as commands. Every
 * close goes through done, which offers to save unsaved changes.
 */
#include "designerdialog.h"

#include "designerscene.h"
#include "fr3text.h"
#include "guard.h"
#include "previewdialog.h"
#include "report.h"
#include "reportdesigner.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

// The designer is created before the scene because the scene's constructor rebuilds at once from
// the template it reaches through the designer.
DesignerDialog::DesignerDialog(Report &report, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
{
    setObjectName(QStringLiteral("TfrxDesignerForm"));
    setAccessibleName(objectName());
    setWindowTitle(QStringLiteral("Rapor Tasarımı - %1").arg(report.fileName()));
    setModal(true);
    resize(1200, 850);
    m_designer = new ReportDesigner(report, this);
    m_scene = new DesignerScene(*m_designer, this);

    auto *bar = new QToolBar(this);
    // Adds a tool bar action whose shortcut is set only when the key sequence is not empty. Each
    // trigger runs fn inside guarded. The action is returned so that undo and redo can be enabled
    // and disabled later.
    const auto action = [&](const QString &name, const QString &text, const QKeySequence &key, auto fn) {
        QAction *a = bar->addAction(text);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, [fn] { guarded([&] { fn(); }); });
        return a;
    };
    action(
        QStringLiteral("Save"), QStringLiteral("Kaydet"), QKeySequence::Save, [this] { m_designer->save(); });
    QAction *undo = action(QStringLiteral("Undo"), QStringLiteral("Geri al"), QKeySequence::Undo,
        [this] { m_designer->undo(); });
    QAction *redo = action(
        QStringLiteral("Redo"), QStringLiteral("Yinele"), QKeySequence::Redo, [this] { m_designer->redo(); });
    bar->addSeparator();
    // New objects go into currentBand() at (0, 0). A memo starts 40 mm wide and 5 mm high; a line
    // starts 50 mm long with zero height.
    action(QStringLiteral("AddMemo"), QStringLiteral("Yazı ekle"), QKeySequence(), [this] {
        m_designer->addMemo(currentBand(), QRectF(0, 0, 40 * Fr3::Mm, 5 * Fr3::Mm), QStringLiteral("Yazı"));
    });
    action(QStringLiteral("AddLine"), QStringLiteral("Çizgi ekle"), QKeySequence(),
        [this] { m_designer->addLine(currentBand(), QRectF(0, 0, 50 * Fr3::Mm, 0)); });
    action(QStringLiteral("DeleteObject"), QStringLiteral("Sil"), QKeySequence(),
        [this] { m_designer->deleteSelected(); });
    bar->addSeparator();
    action(QStringLiteral("Preview"), QStringLiteral("Önizleme"), QKeySequence(Qt::CTRL | Qt::Key_P),
        [this] { preview(); });
    // reject ends in done, so closing from here still offers to save.
    action(QStringLiteral("Close"), QStringLiteral("Kapat"), QKeySequence(), [this] { reject(); });

    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(QStringLiteral("DesignerView"));
    m_view->setBackgroundBrush(QColor(235, 235, 235));
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setDragMode(QGraphicsView::RubberBandDrag);

    // Property panel.
    auto *props = new QWidget(this);
    auto *form = new QFormLayout(props);
    m_text = new QPlainTextEdit(props);
    m_text->setObjectName(QStringLiteral("Text"));
    m_text->setMaximumHeight(90);
    auto *applyText = new QPushButton(QStringLiteral("Metni uygula"), props);
    applyText->setObjectName(QStringLiteral("ApplyText"));
    connect(applyText, &QPushButton::clicked, this, [this] { guarded([&] { this->applyText(); }); });
    m_font = new QFontComboBox(props);
    m_font->setObjectName(QStringLiteral("FontName"));
    m_size = new QSpinBox(props);
    m_size->setObjectName(QStringLiteral("FontSize"));
    // When showSelection sets a font size outside 4..120, the spin box clamps it; m_updating keeps
    // that clamped value from being sent as a command.
    m_size->setRange(4, 120);
    m_size->setSuffix(QStringLiteral(" px"));
    m_bold = new QCheckBox(QStringLiteral("Kalın"), props);
    m_italic = new QCheckBox(QStringLiteral("İtalik"), props);
    m_underline = new QCheckBox(QStringLiteral("Altı çizili"), props);
    m_wrap = new QCheckBox(QStringLiteral("Satır kaydır"), props);
    m_bold->setObjectName(QStringLiteral("Bold"));
    m_italic->setObjectName(QStringLiteral("Italic"));
    m_underline->setObjectName(QStringLiteral("Underline"));
    m_wrap->setObjectName(QStringLiteral("WordWrap"));
    m_halign = new QComboBox(props);
    m_halign->setObjectName(QStringLiteral("HAlign"));
    // Each item's data is the attribute value kept in the template. showSelection finds items by
    // that data, and setHAlign and setVAlign receive it.
    m_halign->addItem(QStringLiteral("Sola"), QStringLiteral("haLeft"));
    m_halign->addItem(QStringLiteral("Ortaya"), QStringLiteral("haCenter"));
    m_halign->addItem(QStringLiteral("Sağa"), QStringLiteral("haRight"));
    m_halign->addItem(QStringLiteral("İki yana"), QStringLiteral("haBlock"));
    m_valign = new QComboBox(props);
    m_valign->setObjectName(QStringLiteral("VAlign"));
    m_valign->addItem(QStringLiteral("Üste"), QStringLiteral("vaTop"));
    m_valign->addItem(QStringLiteral("Ortaya"), QStringLiteral("vaCenter"));
    m_valign->addItem(QStringLiteral("Alta"), QStringLiteral("vaBottom"));
    auto *frames = new QWidget(props);
    auto *frameRow = new QHBoxLayout(frames);
    frameRow->setContentsMargins(0, 0, 0, 0);
    const QString sides[4]
        = { QStringLiteral("Sol"), QStringLiteral("Sağ"), QStringLiteral("Üst"), QStringLiteral("Alt") };
    // Box i stands for bit i of the frame-sides mask: Sol 1, Sağ 2, Üst 4, Alt 8.
    for (int i = 0; i < 4; ++i) {
        m_frame[i] = new QCheckBox(sides[i], frames);
        m_frame[i]->setObjectName(QStringLiteral("Frame%1").arg(i));
        frameRow->addWidget(m_frame[i]);
    }
    auto *fillRow = new QWidget(props);
    auto *fillLayout = new QHBoxLayout(fillRow);
    fillLayout->setContentsMargins(0, 0, 0, 0);
    m_fillLabel = new QLabel(fillRow);
    m_fillLabel->setMinimumWidth(40);
    auto *fillPick = new QPushButton(QStringLiteral("Seç"), fillRow);
    fillPick->setObjectName(QStringLiteral("FillPick"));
    auto *fillNone = new QPushButton(QStringLiteral("Yok"), fillRow);
    fillNone->setObjectName(QStringLiteral("FillNone"));
    fillLayout->addWidget(m_fillLabel);
    fillLayout->addWidget(fillPick);
    fillLayout->addWidget(fillNone);
    form->addRow(QStringLiteral("Metin"), m_text);
    form->addRow(QString(), applyText);
    form->addRow(QStringLiteral("Yazı tipi"), m_font);
    form->addRow(QStringLiteral("Boyut"), m_size);
    form->addRow(QString(), m_bold);
    form->addRow(QString(), m_italic);
    form->addRow(QString(), m_underline);
    form->addRow(QStringLiteral("Yatay hizalama"), m_halign);
    form->addRow(QStringLiteral("Dikey hizalama"), m_valign);
    form->addRow(QStringLiteral("Çerçeve"), frames);
    form->addRow(QStringLiteral("Dolgu"), fillRow);
    form->addRow(QString(), m_wrap);

    m_fields = new QTreeWidget(this);
    m_fields->setObjectName(QStringLiteral("FieldList"));
    m_fields->setHeaderLabel(QStringLiteral("Alanlar (çift tıklayın)"));
    // fieldList maps each data source to its field names. Each source becomes a top item, and its
    // fields become the children.
    const auto list = m_designer->fieldList();
    for (auto it = list.begin(); it != list.end(); ++it) {
        auto *top = new QTreeWidgetItem(m_fields, { it.key() });
        for (const QString &f : it.value())
            new QTreeWidgetItem(top, { f });
    }
    connect(m_fields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int) {
        // Top items are source names and have no parent, so double-clicking one does nothing. A
        // field passes its source's name and its own.
        if (item->parent())
            guarded([&] { m_designer->insertField(item->parent()->text(0), item->text(0)); });
    });

    auto *side = new QSplitter(Qt::Vertical, this);
    side->addWidget(props);
    side->addWidget(m_fields);
    auto *split = new QSplitter(this);
    split->addWidget(m_view);
    split->addWidget(side);
    // Only the view has a stretch factor, so it takes the extra width when the window grows and
    // the side panel keeps its size.
    split->setStretchFactor(0, 3);

    // What the template holds that is not printed, listed once.
    m_skipped = new QLabel(this);
    m_skipped->setObjectName(QStringLiteral("Skipped"));
    m_skipped->setWordWrap(true);
    const QStringList skipped = m_designer->skipped();
    m_skipped->setText(
        QStringLiteral("Bu şablonda yazdırılmayan öğeler: %1").arg(skipped.join(QStringLiteral(", "))));
    m_skipped->setVisible(!skipped.isEmpty());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(split, 1);
    layout->addWidget(m_skipped);

    // Property edits become designer commands.
    const auto styleBits = [this] {
        return (m_bold->isChecked() ? 1 : 0) | (m_italic->isChecked() ? 2 : 0)
            | (m_underline->isChecked() ? 4 : 0);
    };
    // A toggle becomes a command only when m_updating is false. While showSelection fills the
    // panel, toggles just mirror the selected object.
    const auto wire = [this](QCheckBox *box, auto fn) {
        connect(box, &QCheckBox::toggled, this, [this, fn](bool) {
            if (!m_updating)
                guarded([&] { fn(); });
        });
    };
    for (QCheckBox *b : { m_bold, m_italic, m_underline })
        wire(b, [this, styleBits] { m_designer->setFontStyle(styleBits()); });
    wire(m_wrap, [this] { m_designer->setWordWrap(m_wrap->isChecked()); });
    // Any frame box sends the whole mask rebuilt from all four boxes. With Sol and Alt ticked it
    // sends 1 | 8 = 9.
    for (QCheckBox *b : m_frame) {
        wire(b, [this] {
            int sides = 0;
            for (int i = 0; i < 4; ++i)
                sides |= m_frame[i]->isChecked() ? (1 << i) : 0;
            m_designer->setFrameSides(sides);
        });
    }
    connect(m_font, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
        if (!m_updating)
            guarded([&] { m_designer->setFontName(f.family()); });
    });
    connect(m_size, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_updating)
            guarded([&] { m_designer->setFontSize(v); });
    });
    connect(m_halign, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_updating)
            guarded([&] { m_designer->setHAlign(m_halign->currentData().toString()); });
    });
    connect(m_valign, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_updating)
            guarded([&] { m_designer->setVAlign(m_valign->currentData().toString()); });
    });
    // A cancelled colour dialog returns an invalid colour, so nothing is sent. Yok sends an
    // invalid QColor, which showSelection later shows as "yok".
    connect(fillPick, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(Qt::white, this, QStringLiteral("Dolgu rengi"));
        if (c.isValid())
            guarded([&] { m_designer->setFill(c); });
    });
    connect(
        fillNone, &QPushButton::clicked, this, [this] { guarded([&] { m_designer->setFill(QColor()); }); });

    // The scene is rebuilt after the event that changed the template has finished.
    connect(m_designer, &ReportDesigner::changed, this, [this, undo, redo] {
        undo->setEnabled(m_designer->canUndo());
        redo->setEnabled(m_designer->canRedo());
        setWindowTitle(
            QStringLiteral("Rapor Tasarımı - %1%2")
                .arg(m_report.fileName(), m_designer->isModified() ? QStringLiteral(" *") : QString()));
        QTimer::singleShot(0, this, [this] {
            m_scene->rebuild();
            showSelection();
        });
    });
    connect(m_designer, &ReportDesigner::selectionChanged, this, &DesignerDialog::showSelection);
    // Only a single selected scene item is passed on. Rubber-banding several items, or clearing
    // the selection, leaves the designer's selection as it is. data(0) holds the object's name, as
    // set by the scene.
    connect(m_scene, &QGraphicsScene::selectionChanged, this, [this] {
        const auto sel = m_scene->selectedItems();
        if (sel.size() == 1)
            m_designer->select(sel.first()->data(0).toString());
    });
    // Nothing can be undone or redone until the first changed signal arrives.
    undo->setEnabled(false);
    redo->setEnabled(false);
    showSelection();
}

DesignerDialog::~DesignerDialog()
{
    // The scene clears its selection as it goes, after this dialog is gone: nobody listens then.
    m_scene->disconnect(this);
    m_designer->disconnect(this);
}

// Picks the band for new objects. It uses the selected object's band first. Otherwise it takes the
// first MasterData band across all pages in order, then the first band of the first page. It
// returns an empty name when there are no pages or the first page has no bands.
QString DesignerDialog::currentBand() const
{
    if (const ReportBand *b = m_designer->bandOf(m_designer->selected()))
        return b->name;
    const auto &pages = m_report.tpl().pages();
    for (const auto &p : pages) {
        for (const auto &b : p.bands) {
            if (b.type == ReportBand::Type::MasterData)
                return b.name;
        }
    }
    return pages.isEmpty() || pages.first().bands.isEmpty() ? QString() : pages.first().bands.first().name;
}

// The text, font, size, style, wrap and alignment widgets are enabled only for a memo. The frame
// boxes and fill buttons stay live for any object. m_updating covers the whole fill so that the
// signals it triggers send no commands.
void DesignerDialog::showSelection()
{
    m_updating = true;
    const ReportItem *i = m_designer->selectedItem();
    const bool memo = i && i->kind() == ReportItem::Kind::Memo;
    for (QWidget *w : std::initializer_list<QWidget *> {
             m_text, m_font, m_size, m_bold, m_italic, m_underline, m_wrap, m_halign, m_valign })
        w->setEnabled(memo);
    if (i) {
        const ItemLook l = i->look();
        m_text->setPlainText(i->text());
        m_font->setCurrentFont(
            QFont(i->element()->attribute(QStringLiteral("Font.Name"), QStringLiteral("Arial"))));
        m_size->setValue(l.font.pixelSize());
        m_bold->setChecked(l.font.bold());
        m_italic->setChecked(l.font.italic());
        m_underline->setChecked(l.font.underline());
        m_wrap->setChecked(l.wordWrap);
        const QString ha = i->element()->attribute(QStringLiteral("HAlign"), QStringLiteral("haLeft"));
        // A value that no entry carries gives findData -1, and qMax turns that into the first
        // entry (Sola, Üste).
        m_halign->setCurrentIndex(qMax(0, m_halign->findData(ha)));
        const QString va = i->element()->attribute(QStringLiteral("VAlign"), QStringLiteral("vaTop"));
        m_valign->setCurrentIndex(qMax(0, m_valign->findData(va)));
        for (int s = 0; s < 4; ++s)
            m_frame[s]->setChecked(l.frameSides & (1 << s));
        // The label shows the fill as its colour name, or "yok" when the object has no fill
        // colour.
        m_fillLabel->setText(l.fill.isValid() ? l.fill.name() : QStringLiteral("yok"));
        // Brings the scene in line when the selection came from the designer. The isSelected check
        // skips a needless clear-and-reselect, which would fire the scene's selectionChanged back
        // into the designer.
        if (QGraphicsItem *g = m_scene->objectItem(i->name())) {
            if (!g->isSelected()) {
                m_scene->clearSelection();
                g->setSelected(true);
            }
        }
    } else {
        m_text->clear();
        m_fillLabel->clear();
    }
    m_updating = false;
}

// The text box is not sent on every keystroke. The memo's text changes only when Metni uygula is
// pressed.
void DesignerDialog::applyText()
{
    m_designer->setText(m_text->toPlainText());
}

void DesignerDialog::preview()
{
    // The preview is given the same Report object that the designer edits.
    PreviewDialog dialog(m_report, this);
    dialog.exec();
}

// Arrow keys nudge the selected object one step in their direction, with Up being -1 in y, and
// Delete removes it. This happens only when an object is selected and the text box lacks focus, so
// typing there still moves the cursor and deletes characters. Any other key goes to QDialog.
void DesignerDialog::keyPressEvent(QKeyEvent *event)
{
    if (m_text->hasFocus() || !m_designer->selectedItem()) {
        QDialog::keyPressEvent(event);
        return;
    }
    guarded([&] {
        switch (event->key()) {
        case Qt::Key_Left:
            m_designer->nudge(-1, 0);
            break;
        case Qt::Key_Right:
            m_designer->nudge(1, 0);
            break;
        case Qt::Key_Up:
            m_designer->nudge(0, -1);
            break;
        case Qt::Key_Down:
            m_designer->nudge(0, 1);
            break;
        case Qt::Key_Delete:
            m_designer->deleteSelected();
            break;
        default:
            QDialog::keyPressEvent(event);
        }
    });
}

// Every way of closing ends here. With unsaved changes, a yes answer must save successfully or the
// dialog stays open. A no answer closes without saving.
void DesignerDialog::done(int result)
{
    if (m_designer->isModified()
        && ui().yesNo(
            QStringLiteral("Şablondaki değişiklikler kaydedilsin mi?"), QStringLiteral("Rapor Tasarımı"))) {
        if (!guarded([&] { m_designer->save(); }))
            return; // the save failed: stay in the designer
    }
    QDialog::done(result);
}
