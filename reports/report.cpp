/*
 * Holds a template together with the named report datasets, and turns them into pages, a PDF file
 * or a saved template file. load and loadBuiltin clear the report before reading a template.
 * setDataset fills a case-insensitive map, and dataset, the page layout and the expression
 * evaluator all look names up in it. Pages are made by preparing only the datasets the template
 * names, then running ReportLayout over the template with that lookup and the clock's current
 * time.
 */
#include "report.h"

#include "clock.h"
#include "datamodule.h"
#include "errors.h"
#include "gunsonukaynagi.h"
#include "reportpainter.h"
#include "uiservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

Report::Report()
{
    // Read from the program's resources; if the resource cannot be opened, the report stays empty.
    loadBuiltin();
}

Report::~Report() = default;

void Report::clear()
{
    m_tpl.clear();
    m_fileName.clear();
}

void Report::loadBuiltin()
{
    clear();
    QFile f(QStringLiteral(":/reports/musteriler.fr3"));
    if (f.open(QIODevice::ReadOnly))
        m_tpl.load(f.readAll(), f.fileName());
}

// An installed program finds no raporlar folder beside it (/usr/bin): the shipped templates are
// read from the package's shared folder instead. A template beside the program always wins.
static QString installedTemplate(const QString &path)
{
    const QFileInfo info(path);
    // An existing path, or one whose folder is not named raporlar, is returned unchanged.
    // Otherwise the same file name in the shared data folder is used if it exists there, and the
    // given path if not.
    if (info.exists() || info.dir().dirName() != QLatin1String("raporlar"))
        return path;
    const QString shared = QStringLiteral(TAVLORA_DATADIR "/raporlar/") + info.fileName();
    return QFileInfo::exists(shared) ? shared : path;
}

void Report::load(const QString &given)
{
    // Cleared first so that any failure below leaves an empty report with no file name.
    clear();
    const QString path = installedTemplate(given);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, f.errorString()));
    m_tpl.load(bytes, path); // throws and stays empty on a file that is not a template
    // Set only after the template has loaded, because load throws on a file that is not a
    // template.
    m_fileName = path;
}

void Report::show()
{
    ui().showReport(*this);
}

void Report::design()
{
    ui().designReport(*this);
}

void Report::setDataset(const QString &name, std::shared_ptr<ReportDataSource> source)
{
    // The key is lower-cased, while the name as given is kept for datasetNames; setting
    // "FrxMusteriler" replaces an earlier "frxmusteriler".
    m_datasets.insert(name.toLower(), { name, std::move(source) });
}

ReportDataSource *Report::dataset(const QString &name) const
{
    const auto it = m_datasets.find(name.toLower());
    return it == m_datasets.end() ? nullptr : it->second.get();
}

QStringList Report::datasetNames() const
{
    QStringList out;
    // QMap iterates in key order, so names come sorted by their lower-case form.
    for (const auto &v : m_datasets)
        out.append(v.first);
    return out;
}

QStringList Report::referencedDatasets() const
{
    // Only what the bands and texts use: the template's list of datasets names all four, and
    // opening a closed one that nothing prints would read a whole table for nothing.
    QStringList names;
    for (const auto &p : m_tpl.pages()) {
        for (const auto &b : p.bands) {
            if (!b.dataset.isEmpty() && !names.contains(b.dataset, Qt::CaseInsensitive))
                names.append(b.dataset);
        }
    }
    // Matches a name written just before a quoted field: frxmusteriler."adi" in a text gives
    // frxmusteriler.
    static const QRegularExpression re(QStringLiteral("([A-Za-z_]\\w*)\\.\""));
    for (const auto &p : m_tpl.pages()) {
        QVector<ReportItem> items = p.looseItems;
        for (const auto &b : p.bands)
            items += b.items;
        for (const auto &i : items) {
            auto it = re.globalMatch(i.text());
            while (it.hasNext()) {
                const QString n = it.next().captured(1);
                if (!names.contains(n, Qt::CaseInsensitive))
                    names.append(n);
            }
        }
        for (const auto &b : p.bands) {
            auto it = re.globalMatch(b.condition);
            while (it.hasNext())
                names.append(it.next().captured(1));
        }
    }
    return names;
}

void Report::prepareDatasets()
{
    for (const QString &n : referencedDatasets()) {
        if (ReportDataSource *ds = dataset(n))
            ds->prepare();
    }
}

QVector<PreparedPage> Report::preparePages()
{
    // Datasets are prepared before the layout runs so that it can read their rows.
    prepareDatasets();
    ReportLayout layout(
        m_tpl, [this](const QString &n) { return dataset(n); }, Clock::now());
    return layout.run();
}

void Report::exportPdf(const QString &path)
{
    const auto pages = preparePages();
    ReportPainter::exportPdf(pages, path, QFileInfo(m_fileName).completeBaseName());
}

ReportExpression Report::expression() const
{
    ReportExpression e;
    e.dataset = [this](const QString &n) { return dataset(n); };
    e.now = Clock::now();
    return e;
}

void Report::save(const QString &path)
{
    const QString target = path.isEmpty() ? m_fileName : path;
    if (target.isEmpty())
        throw FileError(QStringLiteral("Cannot create file \"\". No file name given."));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(target, out.errorString()));
    // The new bytes go to QSaveFile's temporary file; the target is not touched until commit.
    out.write(m_tpl.toBytes());
    // The existing file is copied to .bak before commit replaces it. If the copy fails, writing is
    // cancelled and the target stays as it was.
    if (QFile::exists(target)) {
        const QString bak = target + QStringLiteral(".bak");
        QFile::remove(bak);
        if (!QFile::copy(target, bak)) {
            out.cancelWriting();
            throw FileError(QStringLiteral("Cannot create file \"%1\".").arg(bak));
        }
    }
    if (!out.commit())
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(target, out.errorString()));
    m_fileName = target;
}

void registerReportDatasets(Report &report, Tdm &dm)
{
    report.setDataset(
        QStringLiteral("frxsiparismakbuzu"), std::make_shared<DatasetSource>(&dm.siparisdetayquery));
    report.setDataset(QStringLiteral("frxmusteriler"), std::make_shared<DatasetSource>(&dm.musteriquery));
    report.setDataset(
        QStringLiteral("frxgelencagrilar"), std::make_shared<DatasetSource>(&dm.gelencagridetayquery));
    // Passwords are stored as hashes and never printed.
    report.setDataset(QStringLiteral("frxkullanici"),
        std::make_shared<DatasetSource>(&dm.usertable, QStringList { QStringLiteral("sifre") }));
    registerGunSonuDatasets(report, dm);
}
