/*
 * Edits a loaded report template in place for the designer window. Each command finds its object
 * or band by name, changes attributes of the underlying XML element, and records undo. Changes
 * follow one order: checkpoint() (or a byte snapshot taken beforehand) pushes the template's
 * serialized bytes onto the undo stack and clears redo; then the element is changed; then
 * rebuild() runs where objects or band heights change; finally finish() marks the template
 * modified, drops a selection whose object is gone and emits changed(). Undo and redo swap whole
 * serialized templates through load(), and every command looks its object up again by name rather
 * than holding a pointer.
 */
#include "reportdesigner.h"

#include "datamodule.h"
#include "errors.h"
#include "fr3text.h"
#include "report.h"
#include "yetki.h"

#include <cmath>

// Holds the report by reference, so the report must outlive the designer.
ReportDesigner::ReportDesigner(Report &report, QObject *parent)
    : QObject(parent)
    , m_report(report)
{
    // The field list and the marks need the datasets' columns; a failure to open them shows
    // in the preview, so designing goes on without them.
    try {
        m_report.prepareDatasets();
    } catch (const AppError &) {
    }
}

// Rounds to the nearest multiple of Fr3::Mm: a value of 3.4 grid steps becomes exactly 3 steps,
// and 3.5 becomes 4, since std::round rounds halves away from zero.
double ReportDesigner::snap(double px)
{
    return std::round(px / Fr3::Mm) * Fr3::Mm;
}

ReportItem *ReportDesigner::item(const QString &name) const
{
    // An empty name never matches, so a cleared selection yields null without searching the
    // template.
    return name.isEmpty() ? nullptr : m_report.tpl().findItem(name);
}

ReportBand *ReportDesigner::band(const QString &name) const
{
    return m_report.tpl().findBand(name);
}

// Walks every page, band and item in order and returns the first band holding an item of that
// name; objects that are not in any band's items give null.
const ReportBand *ReportDesigner::bandOf(const QString &name) const
{
    for (const auto &p : m_report.tpl().pages()) {
        for (const auto &b : p.bands) {
            for (const auto &i : b.items) {
                if (i.name() == name)
                    return &b;
            }
        }
    }
    return nullptr;
}

// A name that matches no object selects nothing. The result is false only when a non-empty name
// was not found, so select("") returns true after clearing, and selectionChanged fires only when
// the stored name really changes.
bool ReportDesigner::select(const QString &name)
{
    const QString next = item(name) ? name : QString();
    if (next != m_selected) {
        m_selected = next;
        Q_EMIT selectionChanged();
    }
    return !next.isEmpty() || name.isEmpty();
}

// Must run before the template is changed, because it stores the current bytes as the state to
// return to; a new change makes any redo history unreachable, hence the clear.
void ReportDesigner::checkpoint()
{
    m_undo.append(m_report.tpl().toBytes());
    m_redo.clear();
}

// Runs after every change and after undo or redo; an edited or restored template may no longer
// hold the selected object, so the stale name is dropped before views react to changed().
void ReportDesigner::finish()
{
    m_modified = true;
    if (!item(m_selected))
        m_selected.clear();
    Q_EMIT changed();
}

void ReportDesigner::setGeometry(const QString &name, const QRectF &rect)
{
    ReportItem *i = item(name);
    if (!i)
        return;
    // Only what changed snaps to the grid: a move keeps the size exactly as the file has it.
    const QRectF was = i->geometry();
    // A coordinate within 0.001 of the stored one counts as unchanged and keeps the file's value,
    // so moving an object whose stored width is off-grid leaves that width alone while its new
    // left edge is snapped.
    const auto snapped
        = [](double now, double before) { return qAbs(now - before) < 0.001 ? before : snap(now); };
    QRectF r(snapped(rect.left(), was.left()), snapped(rect.top(), was.top()),
        snapped(rect.width(), was.width()), snapped(rect.height(), was.height()));
    // Lines may be zero wide or zero high; other objects keep at least one grid step on each side.
    if (i->kind() != ReportItem::Kind::Line) {
        r.setWidth(qMax(Fr3::Mm, r.width()));
        r.setHeight(qMax(Fr3::Mm, r.height()));
    }
    // The snapshot is taken before writing instead of through checkpoint():
    // ReportItem::setGeometry rewrites only attributes whose formatted text differs, so a drag
    // that rounds back to the same numbers leaves the bytes equal and records no undo step or
    // modification.
    const QByteArray before = m_report.tpl().toBytes();
    i->setGeometry(r, m_report.tpl().decimalSign());
    if (m_report.tpl().toBytes() == before)
        return;
    m_undo.append(before);
    m_redo.clear();
    finish();
}

void ReportDesigner::moveTo(const QString &name, const QPointF &pos)
{
    // Keeps the current size; because it equals the stored size, setGeometry leaves it unsnapped.
    if (ReportItem *i = item(name))
        setGeometry(name, QRectF(pos, i->geometry().size()));
}

void ReportDesigner::resizeTo(const QString &name, const QSizeF &size)
{
    // Keeps the current position unsnapped in the same way, so only the new size goes to the grid.
    if (ReportItem *i = item(name))
        setGeometry(name, QRectF(i->geometry().topLeft(), size));
}

void ReportDesigner::nudge(int dx, int dy)
{
    // Each unit of dx or dy is one grid step, and the result is snapped again, so an off-grid
    // object moves onto the grid: a left edge at 3.4 steps nudged right ends at 4.
    if (ReportItem *i = selectedItem())
        setGeometry(m_selected, i->geometry().translated(dx * Fr3::Mm, dy * Fr3::Mm));
}

void ReportDesigner::setBandHeight(const QString &name, double height)
{
    ReportBand *b = band(name);
    if (!b)
        return;
    // The height is snapped and held to at least one grid step, then compared as formatted text,
    // so a value that rounds to the stored one is not a change.
    const QString v = Fr3::fromNumber(qMax(Fr3::Mm, snap(height)), m_report.tpl().decimalSign());
    if (b->element->attribute(QStringLiteral("Height")) == v)
        return;
    checkpoint();
    b->element->setAttribute(QStringLiteral("Height"), v);
    // rebuild() follows because the Height attribute was written directly on the band's element.
    m_report.tpl().rebuild();
    finish();
}

void ReportDesigner::setAttrs(const QVector<std::pair<QString, QString>> &values)
{
    ReportItem *i = selectedItem();
    if (!i)
        return;
    // The undo step is skipped only when every pair is already present with that exact value; a
    // missing attribute counts as a change even if its default would look the same. All pairs are
    // written under one checkpoint, so one undo reverts them together.
    bool same = true;
    for (const auto &v : values)
        same = same && i->element()->hasAttribute(v.first) && i->element()->attribute(v.first) == v.second;
    if (same)
        return;
    checkpoint();
    for (const auto &v : values)
        i->element()->setAttribute(v.first, v.second);
    finish();
}

void ReportDesigner::setAttr(const QString &attr, const QString &value)
{
    setAttrs({ { attr, value } });
}

void ReportDesigner::setText(const QString &text)
{
    ReportItem *i = selectedItem();
    // Only memos carry text; text() returns LF-only text, so re-entering the same text with other
    // line breaks is not a change.
    if (!i || i->kind() != ReportItem::Kind::Memo || i->text() == text)
        return;
    checkpoint();
    i->setText(text);
    finish();
}

void ReportDesigner::setFontName(const QString &name)
{
    setAttrs(
        { { QStringLiteral("ParentFont"), QStringLiteral("False") }, { QStringLiteral("Font.Name"), name } });
}

void ReportDesigner::setFontSize(int pixels)
{
    // The size is stored negated, so 13 and -13 both become Font.Height -13, which
    // ReportItem::look reads as a 13-pixel character height.
    setAttrs({ { QStringLiteral("ParentFont"), QStringLiteral("False") },
        { QStringLiteral("Font.Height"), QString::number(-qAbs(pixels)) } });
}

void ReportDesigner::setFontStyle(int styleBits)
{
    // Only the four low bits are kept, so 21 becomes 5 (bold and underline).
    setAttrs({ { QStringLiteral("ParentFont"), QStringLiteral("False") },
        { QStringLiteral("Font.Style"), QString::number(styleBits & 15) } });
}

void ReportDesigner::setHAlign(const QString &value)
{
    setAttr(QStringLiteral("HAlign"), value);
}

void ReportDesigner::setVAlign(const QString &value)
{
    setAttr(QStringLiteral("VAlign"), value);
}

void ReportDesigner::setFrameSides(int sides)
{
    // Only the four side bits are kept, so 17 becomes 1, the left side alone.
    setAttr(QStringLiteral("Frame.Typ"), QString::number(sides & 15));
}

void ReportDesigner::setFill(const QColor &color)
{
    ReportItem *i = selectedItem();
    if (!i)
        return;
    // Older files keep the fill in "Color"; write where the file keeps it.
    const bool old = i->element()->hasAttribute(QStringLiteral("Color"))
        && !i->element()->hasAttribute(QStringLiteral("Fill.BackColor"))
        && i->kind() == ReportItem::Kind::Memo;
    setAttr(old ? QStringLiteral("Color") : QStringLiteral("Fill.BackColor"), Fr3::fromColor(color));
}

void ReportDesigner::setWordWrap(bool wrap)
{
    setAttr(QStringLiteral("WordWrap"), wrap ? QStringLiteral("True") : QStringLiteral("False"));
}

QString ReportDesigner::addObject(const QString &bandName, const QString &element, const QString &prefix,
    const QRectF &rect, const QVector<std::pair<QString, QString>> &attrs)
{
    // Returns an empty name and records nothing when the band does not exist.
    ReportBand *b = band(bandName);
    if (!b)
        return QString();
    checkpoint();
    const QChar sign = m_report.tpl().decimalSign();
    // freeName(prefix) supplies the new object's name, which is also returned and selected.
    const QString name = m_report.tpl().freeName(prefix);
    auto el = std::make_unique<XmlElement>(element);
    el->setAttribute(QStringLiteral("Name"), name);
    el->setAttribute(QStringLiteral("Left"), Fr3::fromNumber(snap(rect.left()), sign));
    el->setAttribute(QStringLiteral("Top"), Fr3::fromNumber(snap(rect.top()), sign));
    el->setAttribute(QStringLiteral("Width"), Fr3::fromNumber(snap(rect.width()), sign));
    el->setAttribute(QStringLiteral("Height"), Fr3::fromNumber(snap(rect.height()), sign));
    // The extra attributes come after the snapped geometry, so an entry for Left, Top, Width or
    // Height would replace the snapped value.
    for (const auto &a : attrs)
        el->setAttribute(a.first, a.second);
    b->element->appendChild(std::move(el));
    m_report.tpl().rebuild();
    m_selected = name;
    finish();
    // Emitted after finish(), so listeners see the rebuilt template with the new object already
    // selected.
    Q_EMIT selectionChanged();
    return name;
}

QString ReportDesigner::addMemo(const QString &bandName, const QRectF &rect, const QString &text)
{
    QString t = text;
    // Line breaks are stored as CR LF, the same form ReportItem::setText writes.
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // The memo gets a full font of its own with ParentFont False and Font.Height -13, which look()
    // reads as a 13-pixel character height.
    return addObject(bandName, QStringLiteral("TfrxMemoView"), QStringLiteral("Memo"), rect,
        { { QStringLiteral("Font.Charset"), QStringLiteral("162") },
            { QStringLiteral("Font.Color"), QStringLiteral("0") },
            { QStringLiteral("Font.Height"), QStringLiteral("-13") },
            { QStringLiteral("Font.Name"), QStringLiteral("Arial") },
            { QStringLiteral("Font.Style"), QStringLiteral("0") },
            { QStringLiteral("ParentFont"), QStringLiteral("False") }, { QStringLiteral("Text"), t } });
}

QString ReportDesigner::addLine(const QString &bandName, const QRectF &rect)
{
    // Frame.Typ uses the header's side numbering: a zero-height line gets 4 (top) and any other
    // line gets 1 (left).
    return addObject(bandName, QStringLiteral("TfrxLineView"), QStringLiteral("Line"), rect,
        { { QStringLiteral("Color"), QStringLiteral("0") },
            { QStringLiteral("Frame.Typ"),
                rect.height() == 0 ? QStringLiteral("4") : QStringLiteral("1") } });
}

void ReportDesigner::deleteSelected()
{
    ReportItem *i = selectedItem();
    if (!i)
        return;
    checkpoint();
    XmlElement *el = i->element();
    // The element is taken out of its parent in the XML tree; the item pointer is not used
    // afterwards, and rebuild() refreshes the template's structures.
    el->parent()->removeChild(el);
    m_report.tpl().rebuild();
    m_selected.clear();
    finish();
    Q_EMIT selectionChanged();
}

void ReportDesigner::insertField(const QString &dataset, const QString &field)
{
    // Builds the [dataset."field"] form that ReportExpression::evaluateField accepts.
    const QString expr = QStringLiteral("[%1.\"%2\"]").arg(dataset, field);
    ReportItem *i = selectedItem();
    if (i && i->kind() == ReportItem::Kind::Memo) {
        // Appends after a space, or becomes the whole text when the memo is empty; going through
        // setText makes it one undo step.
        setText(i->text().isEmpty() ? expr : i->text() + QLatin1Char(' ') + expr);
        return;
    }
    // No memo chosen: a new one in the data band of that dataset (or the first band).
    QString target;
    // The first band seen is the fallback, and every band whose dataset matches without regard to
    // case replaces it, so the last match across all pages wins: bands A (no dataset), B (sales),
    // C (sales) give C.
    for (const auto &p : m_report.tpl().pages()) {
        for (const auto &b : p.bands) {
            if (target.isEmpty() || b.dataset.compare(dataset, Qt::CaseInsensitive) == 0)
                target = b.name;
        }
    }
    // With no bands at all nothing is added; otherwise the new memo is 40 by 5 grid steps at the
    // band's top left.
    if (!target.isEmpty())
        addMemo(target, QRectF(0, 0, 40 * Fr3::Mm, 5 * Fr3::Mm), expr);
}

QMap<QString, QStringList> ReportDesigner::fieldList() const
{
    QMap<QString, QStringList> out;
    for (const QString &n : m_report.datasetNames()) {
        ReportDataSource *ds = m_report.dataset(n);
        QStringList fields;
        // A dataset the report names but cannot return still appears, with an empty field list.
        for (int c = 0; ds && c < ds->columnCount(); ++c)
            fields.append(ds->columnName(c));
        out.insert(n, fields);
    }
    return out;
}

void ReportDesigner::undo()
{
    if (m_undo.isEmpty())
        return;
    // The current bytes go onto redo before the older snapshot is loaded, so undo followed by redo
    // comes back to the same bytes.
    m_redo.append(m_report.tpl().toBytes());
    m_report.tpl().load(m_undo.takeLast(), m_report.fileName());
    finish();
}

void ReportDesigner::redo()
{
    if (m_redo.isEmpty())
        return;
    // Unlike checkpoint(), this does not clear redo, so several redos can follow one another.
    m_undo.append(m_report.tpl().toBytes());
    m_report.tpl().load(m_redo.takeLast(), m_report.fileName());
    finish();
}

void ReportDesigner::save()
{
    // Changing a template is the reports' write right (of the signed-in user, when there is a
    // database to sign in to).
    if (Tdm::instance() && !yetkiVar(Yetki::rapor(), true))
        throw AppError(QStringLiteral("Bu işlem için yetkiniz yok"));
    // m_modified is cleared only when the permission check and Report::save both return; an
    // exception from either leaves it set, and the undo history is kept.
    m_report.save();
    m_modified = false;
    Q_EMIT changed();
}

QVector<PreparedPage> ReportDesigner::previewPages() const
{
    return m_report.preparePages();
}

QStringList ReportDesigner::skipped() const
{
    return m_report.tpl().skipped();
}

QStringList ReportDesigner::unknownExpressions(const QString &name) const
{
    ReportItem *i = item(name);
    // Empty for unknown names and for non-memos; the text is checked with the report's own
    // evaluator, so its dataset rows and page values apply.
    if (!i || i->kind() != ReportItem::Kind::Memo)
        return {};
    return m_report.expression().unknownParts(i->text());
}
