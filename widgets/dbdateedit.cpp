#include "dbdateedit.h"

#include "fieldlink.h"

DbDateEdit::DbDateEdit(QWidget *parent)
    : DateEdit(parent)
    , m_link(new FieldLink(this))
{
    connect(m_link, &FieldLink::changed, this, &DbDateEdit::showField);
    connect(this, &DateEdit::dateEdited, this, &DbDateEdit::onDateEdited);
    connect(this, &QLineEdit::editingFinished, this, &DbDateEdit::onEditingFinished);
}

DbDateEdit::DbDateEdit(Dataset *dataset, const QString &field, QWidget *parent)
    : DbDateEdit(parent)
{
    bind(dataset, field);
}

void DbDateEdit::bind(Dataset *dataset, const QString &field)
{
    m_link->bind(dataset, field);
}

void DbDateEdit::showField()
{
    const QVariant v = m_link->value();
    setDate(v.isNull() ? QDate() : v.toDate());
}

void DbDateEdit::onDateEdited(const QDate &date)
{
    if (!m_link->isActive()) {
        showField();
        return;
    }
    const QVariant stored = m_link->value();
    if (date.isValid() ? stored.toDate() == date : stored.isNull())
        return; // the same date again changes nothing
    // An empty edit is a null date, not an empty text: the column gets NULL.
    m_link->write(date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate)));
}

void DbDateEdit::onEditingFinished()
{
    // Half-typed text that is no date is not kept: the edit shows the field again.
    if (!isAcceptable())
        showField();
}
