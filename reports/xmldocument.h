#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <memory>
#include <vector>

// A lossless XML tree for template files. Every element keeps the bytes it was read from, so an
// untouched file writes back byte for byte; a changed element rewrites only its start tag, and
// in it only the attributes that changed. Elements and attributes the engine does not know are
// simply carried along. The reader is tolerant: it never refuses a file for being ill-formed.
class XmlElement
{
public:
    struct Attribute {
        QString name;
        QString value;
        QByteArray raw; // leading whitespace, name, "=", quoted value, as read
        bool dirty = false;
    };

    explicit XmlElement(const QString &name = QString());

    const QString &name() const { return m_name; }
    XmlElement *parent() const { return m_parent; }

    bool hasAttribute(const QString &name) const { return indexOf(name) >= 0; }
    QString attribute(const QString &name, const QString &fallback = QString()) const;
    void setAttribute(const QString &name, const QString &value);
    void removeAttribute(const QString &name);
    const QVector<Attribute> &attributes() const { return m_attrs; }

    QVector<XmlElement *> children() const;
    // First child element of that name, or null.
    XmlElement *child(const QString &name) const;
    // Appends a new child after the last child element, indented like its siblings.
    XmlElement *appendChild(std::unique_ptr<XmlElement> element);
    // Removes a child element (and the whitespace before it); false when it is not a child.
    bool removeChild(XmlElement *element);
    // Deep copy; the copy is a new element that writes fresh (not from the bytes read).
    std::unique_ptr<XmlElement> clone() const;

    void write(QByteArray &out) const;

private:
    friend class XmlDocument;
    struct Node {
        QByteArray text;
        std::unique_ptr<XmlElement> element;
    };

    int indexOf(const QString &name) const;
    QByteArray indentOfChildren() const;

    QString m_name;
    XmlElement *m_parent = nullptr;
    QVector<Attribute> m_attrs;
    QByteArray m_rawStart; // the whole start tag as read
    QByteArray m_rawTail; // what follows the last attribute: ">", "/>", " />"
    QByteArray m_rawEnd; // "</name>" as read
    bool m_selfClosing = true;
    bool m_startDirty = true;
    std::vector<Node> m_content;
};

class XmlDocument
{
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument &&) noexcept;
    XmlDocument &operator=(XmlDocument &&) noexcept;

    // Reads a whole file's bytes. Returns false when the bytes hold no element at all.
    bool parse(const QByteArray &bytes);
    QByteArray toBytes() const;

    XmlElement *root() const { return m_root.get(); }
    void setRoot(std::unique_ptr<XmlElement> root);
    void setProlog(const QByteArray &prolog) { m_prolog = prolog; }

private:
    class Reader;
    QByteArray m_prolog;
    std::unique_ptr<XmlElement> m_root;
    QByteArray m_epilog;
};
