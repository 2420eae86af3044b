#pragma once

#include "reportitem.h"
#include "xmldocument.h"

#include <QByteArray>
#include <QHash>
#include <QSizeF>
#include <QStringList>
#include <QVector>
#include <memory>

// A band of a report page. Its Top is only its place in the designer: at print time the bands
// stack in print order.
struct ReportBand {
    enum class Type {
        ReportTitle,
        PageHeader,
        Header,
        GroupHeader,
        MasterData,
        GroupFooter,
        Footer,
        ReportSummary,
        PageFooter,
        Child,
    };
    XmlElement *element = nullptr;
    Type type = Type::MasterData;
    QString name;
    double top = 0;
    double height = 0;
    QString dataset; // MasterData: the report dataset's name
    QString condition; // GroupHeader
    QString child; // name of the child band printed right after this one
    int rowCount = 0; // MasterData without a dataset: how often it prints
    bool reprintOnNewPage = false;
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    bool stretched = false;
    QVector<ReportItem> items;

    static bool typeOf(const QString &elementName, Type *type);
    static QString elementName(Type type);
};

struct ReportPageModel {
    XmlElement *element = nullptr;
    QString name;
    QSizeF paperMm { 210, 297 };
    double leftMm = 10, rightMm = 10, topMm = 10, bottomMm = 10;
    bool endless = false;
    QVector<ReportBand> bands; // in file order
    QVector<ReportItem> looseItems; // objects placed on the page itself
};

// A loaded template: the lossless XML tree and the model read from it. The model refers into
// the tree, so every change made through it is what the next save writes.
class ReportTemplate
{
public:
    ReportTemplate();
    ~ReportTemplate();
    ReportTemplate(const ReportTemplate &) = delete;
    ReportTemplate &operator=(const ReportTemplate &) = delete;

    // Reads a template from its bytes. Throws FileError naming `path` when the bytes are not
    // an XML template (compressed or encrypted files).
    void load(const QByteArray &bytes, const QString &path = QString());
    void clear();
    bool isEmpty() const { return !m_doc.root(); }
    QByteArray toBytes() const;

    XmlDocument &document() { return m_doc; }
    XmlElement *root() const { return m_doc.root(); }
    QVector<ReportPageModel> &pages() { return m_pages; }
    const QVector<ReportPageModel> &pages() const { return m_pages; }

    // Reads the model again from the tree (after adding or removing elements).
    void rebuild();

    // The decimal sign this file writes its numbers with.
    QChar decimalSign() const { return m_decimal; }
    // What the template holds that this engine does not print (each kind once).
    QStringList skipped() const { return m_skipped; }
    // The datasets the template names.
    QStringList datasetNames() const;

    ReportItem *findItem(const QString &name);
    ReportBand *findBand(const QString &name);
    // A name for a new object: prefix followed by the lowest free number.
    QString freeName(const QString &prefix) const;

private:
    void readPage(XmlElement *pageEl);
    void note(const QString &what);

    XmlDocument m_doc;
    QVector<ReportPageModel> m_pages;
    QHash<QString, const XmlElement *> m_styles;
    QStringList m_skipped;
    QChar m_decimal = QLatin1Char(',');
};
