/*
 * Reads a report template from XML into page and band models and keeps the XML document for
 * writing back. load checks that the bytes look like XML with a TfrxReport root, then rebuild
 * detects the decimal sign, indexes styles by name, notes features the reader ignores and calls
 * readPage for each report page. readPage fills a page model with paper and margins, bands and
 * their objects, and objects placed directly on the page. The lookup methods search these models,
 * so the pointers they return hold only until the next load, clear or rebuild.
 */
#include "reporttemplate.h"

#include "errors.h"
#include "fr3text.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>

// Maps element names to band types; an unknown name returns false and leaves *type unchanged.
bool ReportBand::typeOf(const QString &n, Type *type)
{
    static const QHash<QString, Type> types = {
        { QStringLiteral("TfrxReportTitle"), Type::ReportTitle },
        { QStringLiteral("TfrxPageHeader"), Type::PageHeader },
        { QStringLiteral("TfrxHeader"), Type::Header },
        { QStringLiteral("TfrxGroupHeader"), Type::GroupHeader },
        { QStringLiteral("TfrxMasterData"), Type::MasterData },
        { QStringLiteral("TfrxGroupFooter"), Type::GroupFooter },
        { QStringLiteral("TfrxFooter"), Type::Footer },
        { QStringLiteral("TfrxReportSummary"), Type::ReportSummary },
        { QStringLiteral("TfrxPageFooter"), Type::PageFooter },
        { QStringLiteral("TfrxChild"), Type::Child },
    };
    const auto it = types.find(n);
    if (it == types.end())
        return false;
    *type = it.value();
    return true;
}

// The inverse of typeOf; a value outside the switch gives an empty string.
QString ReportBand::elementName(Type type)
{
    switch (type) {
    case Type::ReportTitle:
        return QStringLiteral("TfrxReportTitle");
    case Type::PageHeader:
        return QStringLiteral("TfrxPageHeader");
    case Type::Header:
        return QStringLiteral("TfrxHeader");
    case Type::GroupHeader:
        return QStringLiteral("TfrxGroupHeader");
    case Type::MasterData:
        return QStringLiteral("TfrxMasterData");
    case Type::GroupFooter:
        return QStringLiteral("TfrxGroupFooter");
    case Type::Footer:
        return QStringLiteral("TfrxFooter");
    case Type::ReportSummary:
        return QStringLiteral("TfrxReportSummary");
    case Type::PageFooter:
        return QStringLiteral("TfrxPageFooter");
    case Type::Child:
        return QStringLiteral("TfrxChild");
    }
    return QString();
}

ReportTemplate::ReportTemplate() = default;
ReportTemplate::~ReportTemplate() = default;

void ReportTemplate::clear()
{
    m_doc = XmlDocument();
    m_pages.clear();
    m_styles.clear();
    m_skipped.clear();
}

void ReportTemplate::load(const QByteArray &bytes, const QString &path)
{
    clear();
    // A template is XML text: a compressed (zlib/gzip) or encrypted one starts with binary bytes.
    QByteArray head = bytes.left(64);
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.mid(3);
    head = head.trimmed();
    if (!head.startsWith('<') || !m_doc.parse(bytes) || !m_doc.root()) {
        // The document is reset on failure, so a half-parsed tree never remains.
        m_doc = XmlDocument();
        throw FileError(QStringLiteral("Cannot open file \"%1\". The file is not a report template in XML "
                                       "form; compressed or encrypted templates cannot be read.")
                            .arg(path));
    }
    if (m_doc.root()->name() != QLatin1String("TfrxReport")) {
        // The root name is saved before the reset so the error can quote it.
        const QString name = m_doc.root()->name();
        m_doc = XmlDocument();
        throw FileError(
            QStringLiteral("Cannot open file \"%1\". The file holds \"%2\", not a report template.")
                .arg(path, name));
    }
    rebuild();
}

QByteArray ReportTemplate::toBytes() const
{
    return m_doc.toBytes();
}

void ReportTemplate::note(const QString &what)
{
    // Each skipped feature is listed once, in the order it is first met.
    if (!m_skipped.contains(what))
        m_skipped.append(what);
}

void ReportTemplate::rebuild()
{
    m_pages.clear();
    m_styles.clear();
    m_skipped.clear();
    XmlElement *root = m_doc.root();
    if (!root)
        return;

    // The decimal sign: the first number with a fraction in the page geometry tells.
    m_decimal = QLatin1Char(',');
    std::function<bool(const XmlElement *)> findSign = [&](const XmlElement *e) {
        for (const char *a : { "Left", "Top", "Width", "Height", "LeftMargin", "TopMargin" }) {
            const QString v = e->attribute(QLatin1String(a));
            if (v.contains(QLatin1Char('.')) && !v.contains(QLatin1Char(','))) {
                m_decimal = QLatin1Char('.');
                return true;
            }
            if (v.contains(QLatin1Char(',')))
                return true;
        }
        for (const XmlElement *c : e->children()) {
            if (findSign(c))
                return true;
        }
        return false;
    };
    findSign(root);

    if (XmlElement *styles = root->child(QStringLiteral("Styles"))) {
        for (const XmlElement *s : styles->children())
            m_styles.insert(s->attribute(QStringLiteral("Name")), s);
    }
    const QString script = root->attribute(QStringLiteral("ScriptText.Text"));
    QString body = script;
    // All whitespace is removed, so an empty script block written with any spacing counts as no
    // script; anything else is noted as unsupported.
    body.remove(QRegularExpression(QStringLiteral("\\s")));
    if (!body.isEmpty() && body.compare(QLatin1String("beginend."), Qt::CaseInsensitive) != 0)
        note(QStringLiteral("Betik (ScriptText)"));
    if (root->hasAttribute(QStringLiteral("PropData")))
        note(QStringLiteral("PropData (gizli veri kümeleri ve stiller)"));

    // Only direct children of the root are read as pages; dialog pages are noted and skipped.
    for (XmlElement *c : root->children()) {
        if (c->name() == QLatin1String("TfrxReportPage"))
            readPage(c);
        else if (c->name() == QLatin1String("TfrxDialogPage"))
            note(QStringLiteral("Diyalog sayfası (TfrxDialogPage)"));
    }
}

void ReportTemplate::readPage(XmlElement *pageEl)
{
    ReportPageModel page;
    page.element = pageEl;
    page.name = pageEl->attribute(QStringLiteral("Name"));
    const auto num = [pageEl](const char *a, double def) {
        return Fr3::toNumber(pageEl->attribute(QLatin1String(a)), def);
    };
    // Missing attributes fall back to 210 by 297 mm paper with 10 mm margins.
    page.paperMm = QSizeF(num("PaperWidth", 210), num("PaperHeight", 297));
    page.leftMm = num("LeftMargin", 10);
    page.rightMm = num("RightMargin", 10);
    page.topMm = num("TopMargin", 10);
    page.bottomMm = num("BottomMargin", 10);
    page.endless = Fr3::toBool(pageEl->attribute(QStringLiteral("EndlessHeight")), false);

    // Known object kinds become items with the style their Style attribute names; other elements
    // whose name starts with Tfrx are noted as unsupported, and all other elements are ignored.
    const auto readItems = [this](XmlElement *parent, QVector<ReportItem> &into) {
        for (XmlElement *o : parent->children()) {
            ReportItem::Kind kind;
            if (ReportItem::kindOf(o->name(), &kind)) {
                into.append(ReportItem(o, kind, m_styles.value(o->attribute(QStringLiteral("Style")))));
                if (kind == ReportItem::Kind::Memo) {
                    // A memo rotated by anything other than "0", or one with a highlight
                    // condition, is still read, but the feature is noted.
                    if (o->hasAttribute(QStringLiteral("Rotation"))
                        && o->attribute(QStringLiteral("Rotation")) != QLatin1String("0"))
                        note(QStringLiteral("Döndürülmüş yazı (Rotation)"));
                    if (o->hasAttribute(QStringLiteral("Highlight.Condition")))
                        note(QStringLiteral("Koşullu biçim (Highlight)"));
                }
            } else if (o->name().startsWith(QLatin1String("Tfrx"))) {
                note(o->name());
            }
        }
    };

    for (XmlElement *c : pageEl->children()) {
        ReportBand::Type type;
        if (ReportBand::typeOf(c->name(), &type)) {
            ReportBand band;
            band.element = c;
            band.type = type;
            band.name = c->attribute(QStringLiteral("Name"));
            band.top = Fr3::toNumber(c->attribute(QStringLiteral("Top")));
            band.height = Fr3::toNumber(c->attribute(QStringLiteral("Height")));
            // DataSetName is preferred; DataSet is read only when it is absent.
            band.dataset
                = c->attribute(QStringLiteral("DataSetName"), c->attribute(QStringLiteral("DataSet")));
            band.condition = c->attribute(QStringLiteral("Condition"));
            band.child = c->attribute(QStringLiteral("Child"));
            // A missing or non-numeric RowCount gives 0.
            band.rowCount = c->attribute(QStringLiteral("RowCount")).toInt();
            band.reprintOnNewPage = Fr3::toBool(c->attribute(QStringLiteral("ReprintOnNewPage")), false);
            band.printOnFirstPage = Fr3::toBool(c->attribute(QStringLiteral("PrintOnFirstPage")), true);
            band.printOnLastPage = Fr3::toBool(c->attribute(QStringLiteral("PrintOnLastPage")), true);
            band.stretched = Fr3::toBool(c->attribute(QStringLiteral("Stretched")), false);
            // Filters are noted but not applied.
            if (!c->attribute(QStringLiteral("Filter")).isEmpty())
                note(QStringLiteral("Veri bandı süzgeci (Filter)"));
            readItems(c, band.items);
            page.bands.append(band);
        } else {
            ReportItem::Kind kind;
            // Objects placed on the page outside any band are kept as loose items.
            if (ReportItem::kindOf(c->name(), &kind))
                page.looseItems.append(
                    ReportItem(c, kind, m_styles.value(c->attribute(QStringLiteral("Style")))));
            else if (c->name().startsWith(QLatin1String("Tfrx")))
                note(c->name());
        }
    }
    m_pages.append(page);
}

QStringList ReportTemplate::datasetNames() const
{
    // Names come from the Datasets element first and then from bands, each listed once in the
    // order first met.
    QStringList out;
    if (!root())
        return out;
    if (const XmlElement *ds = root()->child(QStringLiteral("Datasets"))) {
        for (const XmlElement *i : ds->children()) {
            const QString n = i->attribute(QStringLiteral("DataSetName"));
            if (!n.isEmpty() && !out.contains(n))
                out.append(n);
        }
    }
    for (const auto &p : m_pages) {
        for (const auto &b : p.bands) {
            if (!b.dataset.isEmpty() && !out.contains(b.dataset))
                out.append(b.dataset);
        }
    }
    return out;
}

ReportItem *ReportTemplate::findItem(const QString &name)
{
    // Returns the first match, searching each page's bands before its loose items; the pointer
    // points into m_pages.
    for (auto &p : m_pages) {
        for (auto &b : p.bands) {
            for (auto &i : b.items) {
                if (i.name() == name)
                    return &i;
            }
        }
        for (auto &i : p.looseItems) {
            if (i.name() == name)
                return &i;
        }
    }
    return nullptr;
}

ReportBand *ReportTemplate::findBand(const QString &name)
{
    for (auto &p : m_pages) {
        for (auto &b : p.bands) {
            if (b.name == name)
                return &b;
        }
    }
    return nullptr;
}

// Collects every Name attribute in the XML tree and returns the prefix with the smallest free
// number from 1: with Memo1 and Memo2 taken, freeName("Memo") gives Memo3.
QString ReportTemplate::freeName(const QString &prefix) const
{
    QSet<QString> used;
    std::function<void(const XmlElement *)> collect = [&](const XmlElement *e) {
        used.insert(e->attribute(QStringLiteral("Name")));
        for (const XmlElement *c : e->children())
            collect(c);
    };
    if (root())
        collect(root());
    // The loop ends because the set of used names is finite.
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!used.contains(name))
            return name;
    }
}
