#include "dblineedit.h"

#include "fieldlink.h"

DbLineEdit::DbLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_link(new FieldLink(this))
{
    connect(m_link, &FieldLink::changed, this, &DbLineEdit::showField);
    connect(this, &QLineEdit::textEdited, this, &DbLineEdit::onEdited);
}

DbLineEdit::DbLineEdit(Dataset *dataset, const QString &field, QWidget *parent)
    : DbLineEdit(parent)
{
    bind(dataset, field);
}

void DbLineEdit::bind(Dataset *dataset, const QString &field)
{
    m_link->bind(dataset, field);
}

void DbLineEdit::showField()
{
    const int length = m_link->fieldLength();
    setMaxLength(length > 0 ? length : 32767);
    const QString text = m_link->value().toString();
    if (text != this->text())
        setText(text);
}

void DbLineEdit::onEdited(const QString &text)
{
    if (!m_link->isActive()) {
        // Nothing to write into: a closed dataset keeps the control empty.
        showField();
        return;
    }
    m_link->write(text);
}
