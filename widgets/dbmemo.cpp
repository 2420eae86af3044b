/*
 * Binds a plain-text edit to one field through a FieldLink. The field's value is shown through
 * showField, and every text change is written back through onTextChanged.
 */
#include "dbmemo.h"

#include "fieldlink.h"

DbMemo::DbMemo(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_link(new FieldLink(this))
{
    connect(m_link, &FieldLink::changed, this, &DbMemo::showField);
    connect(this, &QPlainTextEdit::textChanged, this, &DbMemo::onTextChanged);
}

DbMemo::DbMemo(Dataset *dataset, const QString &field, QWidget *parent)
    : DbMemo(parent)
{
    bind(dataset, field);
}

void DbMemo::bind(Dataset *dataset, const QString &field)
{
    m_link->bind(dataset, field);
}

void DbMemo::showField()
{
    const QString text = m_link->value().toString();
    if (text == toPlainText())
        return;
    // setPlainText emits textChanged; m_showing stops that text from being written back to the
    // field.
    m_showing = true;
    setPlainText(text);
    m_showing = false;
}

void DbMemo::onTextChanged()
{
    if (m_showing)
        return;
    // With an inactive link, the edit is reset to the stored value.
    if (!m_link->isActive()) {
        showField();
        return;
    }
    m_link->write(toPlainText());
}
