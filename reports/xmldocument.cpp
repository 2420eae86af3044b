/*
 * Keeps an XML file's exact bytes so an untouched template writes back unchanged. The reader
 * records, for each element, its raw start tag, the raw bytes of each attribute, the tag's tail,
 * its end tag and the text between child elements. Editing methods set dirty flags or add
 * whitespace nodes. On writing, a clean start tag is copied as read; a dirty one is rebuilt, still
 * copying clean attributes from their raw bytes. The document holds the bytes before the root
 * (prolog), the root, and the bytes after it (epilog).
 */
#include "xmldocument.h"

#include "fr3text.h"

XmlElement::XmlElement(const QString &name)
    : m_name(name)
{
    // A new element starts self-closing with its start tag dirty, so it is written fresh from its
    // name and attributes.
    m_rawTail = QByteArrayLiteral("/>");
}

int XmlElement::indexOf(const QString &name) const
{
    for (int i = 0; i < m_attrs.size(); ++i) {
        // Names match case-insensitively and the first match wins, so with duplicate attributes
        // only the first is read or changed.
        if (m_attrs.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString XmlElement::attribute(const QString &name, const QString &fallback) const
{
    const int i = indexOf(name);
    return i < 0 ? fallback : m_attrs.at(i).value;
}

void XmlElement::setAttribute(const QString &name, const QString &value)
{
    const int i = indexOf(name);
    if (i >= 0) {
        // An unchanged value leaves the start tag clean, so it still writes back byte for byte.
        if (m_attrs.at(i).value == value)
            return;
        m_attrs[i].value = value;
        m_attrs[i].dirty = true;
    } else {
        Attribute a;
        a.name = name;
        a.value = value;
        a.dirty = true;
        m_attrs.append(a);
    }
    // Only the start tag is rebuilt; the other attributes keep their raw spelling.
    m_startDirty = true;
}

void XmlElement::removeAttribute(const QString &name)
{
    const int i = indexOf(name);
    if (i < 0)
        return;
    m_attrs.remove(i);
    m_startDirty = true;
}

QVector<XmlElement *> XmlElement::children() const
{
    QVector<XmlElement *> out;
    for (const auto &n : m_content) {
        if (n.element)
            out.append(n.element.get());
    }
    return out;
}

XmlElement *XmlElement::child(const QString &name) const
{
    for (const auto &n : m_content) {
        if (n.element && n.element->name() == name)
            return n.element.get();
    }
    return nullptr;
}

QByteArray XmlElement::indentOfChildren() const
{
    // The whitespace before the first child element, or one step deeper than our own.
    for (size_t i = 0; i < m_content.size(); ++i) {
        // Whitespace-only text in front of a child element is reused as the indent; a child at
        // index 0 has no text before it and is skipped.
        if (m_content[i].element && i > 0 && m_content[i - 1].text.trimmed().isEmpty())
            return m_content[i - 1].text;
    }
    // With no child to copy, the indent is one step deeper than the parent's children. A root with
    // no children gives "\n  ", and its own new child then gets "\n    ".
    QByteArray own = "\n";
    if (m_parent) {
        const QByteArray p = m_parent->indentOfChildren();
        own = p;
    }
    return own + "  ";
}

XmlElement *XmlElement::appendChild(std::unique_ptr<XmlElement> element)
{
    element->m_parent = this;
    const QByteArray indent = indentOfChildren();
    // A self-closing element gets a ">" tail, a built end tag, and a closing whitespace node. That
    // node is the indent less two spaces, so "\n    " puts "</name>" after "\n  ".
    if (m_selfClosing) {
        m_selfClosing = false;
        m_rawTail = ">";
        m_startDirty = true;
        m_rawEnd = "</" + m_name.toUtf8() + ">";
        QByteArray closing = indent;
        if (closing.endsWith("  "))
            closing.chop(2);
        m_content.push_back(Node { closing, nullptr });
    }
    // Insert after the last element (before the trailing whitespace).
    size_t at = m_content.size();
    // Scans back for the last element. With no element at all, at becomes 0 and the new child goes
    // before all existing text.
    for (size_t i = m_content.size(); i > 0; --i) {
        if (m_content[i - 1].element) {
            at = i;
            break;
        }
        if (i == 1)
            at = 0;
    }
    XmlElement *raw = element.get();
    Node ws { indent, nullptr };
    Node el { QByteArray(), std::move(element) };
    // Both inserts go at the same index, so the whitespace node ends up in front of the element.
    m_content.insert(m_content.begin() + long(at), std::move(el));
    m_content.insert(m_content.begin() + long(at), std::move(ws));
    return raw;
}

bool XmlElement::removeChild(XmlElement *element)
{
    for (size_t i = 0; i < m_content.size(); ++i) {
        if (m_content[i].element.get() != element)
            continue;
        m_content.erase(m_content.begin() + long(i));
        // After the erase, index i-1 is the node that stood before the element; it is dropped only
        // when it is whitespace-only text.
        if (i > 0 && !m_content[i - 1].element && m_content[i - 1].text.trimmed().isEmpty())
            m_content.erase(m_content.begin() + long(i - 1));
        return true;
    }
    return false;
}

std::unique_ptr<XmlElement> XmlElement::clone() const
{
    auto copy = std::make_unique<XmlElement>(m_name);
    for (const auto &a : m_attrs) {
        // Every copied attribute is dirty and m_rawStart is not copied, so the clone always
        // rebuilds its start tag; text nodes are copied as they are.
        Attribute c = a;
        c.dirty = true;
        copy->m_attrs.append(c);
    }
    copy->m_selfClosing = m_selfClosing;
    copy->m_rawTail = m_selfClosing ? QByteArrayLiteral("/>") : QByteArrayLiteral(">");
    copy->m_rawEnd = m_rawEnd.isEmpty() ? QByteArray() : "</" + m_name.toUtf8() + ">";
    for (const auto &n : m_content) {
        Node c { n.text, nullptr };
        if (n.element) {
            c.element = n.element->clone();
            c.element->m_parent = copy.get();
        }
        copy->m_content.push_back(std::move(c));
    }
    return copy;
}

void XmlElement::write(QByteArray &out) const
{
    if (!m_startDirty) {
        out += m_rawStart;
    } else {
        out += '<';
        out += m_name.toUtf8();
        for (const auto &a : m_attrs) {
            // A clean attribute keeps its original spacing and quoting; a new or changed one is
            // written as name="value" with its value encoded.
            if (!a.dirty && !a.raw.isEmpty()) {
                out += a.raw;
            } else {
                out += ' ';
                out += a.name.toUtf8();
                out += "=\"";
                out += Fr3::encodeValue(a.value);
                out += '"';
            }
        }
        out += m_rawTail;
    }
    for (const auto &n : m_content) {
        if (n.element)
            n.element->write(out);
        else
            out += n.text;
    }
    if (!m_selfClosing)
        out += m_rawEnd;
}

// ---------------------------------------------------------------------------------------------

class XmlDocument::Reader
{
public:
    // Holds a reference to the bytes, which must outlive the reader; pos is the shared cursor.
    explicit Reader(const QByteArray &b)
        : bytes(b)
        , size(int(b.size()))
    {
    }

    const QByteArray &bytes;
    const int size;
    int pos = 0;

    // Past the end this returns '\0', so look-ahead such as at(pos + 1) needs no bounds check.
    char at(int i) const { return i < size ? bytes.at(i) : '\0'; }
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool isNameStart(char c)
    {
        // Bytes from 0x80 up count as name starts, so names in UTF-8 are accepted.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'
            || static_cast<unsigned char>(c) >= 0x80;
    }

    // Skips a comment, processing instruction, CDATA section or declaration at pos; returns
    // false when pos does not start one.
    bool skipSpecial()
    {
        if (at(pos) != '<')
            return false;
        auto skipTo = [this](const char *end) {
            const int i = int(bytes.indexOf(end, pos));
            // An unterminated construct takes the rest of the input.
            pos = i < 0 ? size : i + int(qstrlen(end));
        };
        // Comments and CDATA are tested before the generic "<!" case, which ends at the first '>'
        // and would cut a comment that contains one.
        if (bytes.mid(pos, 4) == "<!--")
            skipTo("-->");
        else if (bytes.mid(pos, 9) == "<![CDATA[")
            skipTo("]]>");
        else if (at(pos + 1) == '?')
            skipTo("?>");
        else if (at(pos + 1) == '!')
            skipTo(">");
        else
            return false;
        return true;
    }

    std::unique_ptr<XmlElement> element(XmlElement *parent, int depth)
    {
        const int start = pos;
        ++pos; // '<'
        int nameStart = pos;
        while (pos < size && !isSpace(at(pos)) && at(pos) != '>' && at(pos) != '/')
            ++pos;
        auto el = std::make_unique<XmlElement>(Fr3::decodeBytes(bytes.mid(nameStart, pos - nameStart)));
        el->m_parent = parent;
        el->m_startDirty = false;
        // Attributes.
        for (;;) {
            const int wsStart = pos;
            while (pos < size && isSpace(at(pos)))
                ++pos;
            // Input ended inside the start tag: the element counts as self-closing and keeps the
            // trailing whitespace as its tail.
            if (pos >= size) {
                el->m_rawTail = bytes.mid(wsStart);
                el->m_selfClosing = true;
                break;
            }
            if (at(pos) == '>' || (at(pos) == '/' && at(pos + 1) == '>')) {
                el->m_selfClosing = at(pos) == '/';
                pos += el->m_selfClosing ? 2 : 1;
                // The tail includes the whitespace before it, e.g. " />".
                el->m_rawTail = bytes.mid(wsStart, pos - wsStart);
                break;
            }
            const int an = pos;
            while (pos < size && !isSpace(at(pos)) && at(pos) != '=' && at(pos) != '>' && at(pos) != '/')
                ++pos;
            XmlElement::Attribute a;
            a.name = Fr3::decodeBytes(bytes.mid(an, pos - an));
            // When no name character was read, stepping one byte avoids an endless loop; the byte
            // stays in the attribute's raw bytes.
            if (pos == an) // a stray "/" or similar: keep it as part of the name
                ++pos;
            int p = pos;
            while (p < size && isSpace(at(p)))
                ++p;
            // An attribute without '=' keeps an empty value.
            if (at(p) == '=') {
                ++p;
                while (p < size && isSpace(at(p)))
                    ++p;
                const char q = at(p);
                if (q == '"' || q == '\'') {
                    const int vs = p + 1;
                    // The value ends at the next matching quote; without one it runs to the end of
                    // the input.
                    int ve = int(bytes.indexOf(q, vs));
                    if (ve < 0)
                        ve = size;
                    a.value = Fr3::decodeValue(bytes.mid(vs, ve - vs));
                    pos = qMin(size, ve + 1);
                } else {
                    const int vs = p;
                    while (p < size && !isSpace(at(p)) && at(p) != '>')
                        ++p;
                    a.value = Fr3::decodeValue(bytes.mid(vs, p - vs));
                    pos = p;
                }
            }
            // The raw bytes span the leading whitespace through the closing quote, which is what
            // write copies for a clean attribute.
            a.raw = bytes.mid(wsStart, pos - wsStart);
            el->m_attrs.append(a);
        }
        el->m_rawStart = bytes.mid(start, pos - start);
        if (el->m_selfClosing)
            return el;

        // Content up to the end tag (or the end of the file).
        QByteArray text;
        while (pos < size) {
            const int lt = int(bytes.indexOf('<', pos));
            if (lt < 0) {
                text += bytes.mid(pos);
                pos = size;
                break;
            }
            text += bytes.mid(pos, lt - pos);
            pos = lt;
            // Any "</" ends this element; the end tag's name is not compared with the start tag's.
            if (at(pos + 1) == '/') {
                int gt = int(bytes.indexOf('>', pos));
                gt = gt < 0 ? size : gt + 1;
                el->m_rawEnd = bytes.mid(pos, gt - pos);
                pos = gt;
                break;
            }
            const int before = pos;
            // Comments, CDATA and processing instructions inside content stay verbatim in the
            // surrounding text.
            if (skipSpecial()) {
                text += bytes.mid(before, pos - before);
                continue;
            }
            // A '<' without a name start becomes literal text, as does any tag nested more than
            // 200 levels deep, which bounds the recursion.
            if (!isNameStart(at(pos + 1)) || depth > 200) {
                text += '<';
                ++pos;
                continue;
            }
            // The text before a child is pushed even when empty; the pass below removes empty
            // ones.
            el->m_content.push_back(XmlElement::Node { text, nullptr });
            text.clear();
            el->m_content.push_back(XmlElement::Node { QByteArray(), element(el.get(), depth + 1) });
        }
        if (!text.isEmpty())
            el->m_content.push_back(XmlElement::Node { text, nullptr });
        // Drop empty text nodes so that the content list is text/element alternating.
        std::vector<XmlElement::Node> tidy;
        for (auto &n : el->m_content) {
            if (n.element || !n.text.isEmpty())
                tidy.push_back(std::move(n));
        }
        el->m_content = std::move(tidy);
        return el;
    }
};

XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument &&) noexcept = default;
XmlDocument &XmlDocument::operator=(XmlDocument &&) noexcept = default;

bool XmlDocument::parse(const QByteArray &bytes)
{
    // Earlier state is cleared first, so a failed parse leaves no root.
    m_prolog.clear();
    m_epilog.clear();
    m_root.reset();
    Reader r(bytes);
    while (r.pos < r.size) {
        const int lt = int(bytes.indexOf('<', r.pos));
        if (lt < 0)
            break;
        r.pos = lt;
        if (r.skipSpecial())
            continue;
        if (Reader::isNameStart(r.at(lt + 1))) {
            // Everything before the root's '<' becomes the prolog, including skipped declarations
            // and comments, and everything after its end becomes the epilog.
            m_prolog = bytes.left(lt);
            m_root = r.element(nullptr, 0);
            m_epilog = bytes.mid(r.pos);
            return true;
        }
        // A '<' that starts nothing is passed over and the search goes on.
        ++r.pos;
    }
    return false;
}

QByteArray XmlDocument::toBytes() const
{
    QByteArray out = m_prolog;
    if (m_root)
        m_root->write(out);
    out += m_epilog;
    return out;
}

void XmlDocument::setRoot(std::unique_ptr<XmlElement> root)
{
    m_root = std::move(root);
    // A new root in a document with no epilog still ends with a newline.
    if (m_epilog.isEmpty())
        m_epilog = "\n";
}
