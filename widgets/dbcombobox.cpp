/*
 * Binds an editable combo box to one field through a FieldLink. Changes from the link come in
 * through showField, which selects the matching item or sets the edit text. Typed or picked text
 * goes out through onUserText to the link's write.
 */
#include "dbcombobox.h"

#include "fieldlink.h"

#include <QLineEdit>

DbComboBox::DbComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_link(new FieldLink(this))
{
    setEditable(true);
    // NoInsert keeps typed text out of the item list; it reaches only the field.
    setInsertPolicy(QComboBox::NoInsert);
    connect(m_link, &FieldLink::changed, this, &DbComboBox::showField);
    connect(lineEdit(), &QLineEdit::textEdited, this, &DbComboBox::onUserText);
    connect(this, &QComboBox::activated, this, [this](int index) { onUserText(itemText(index)); });
}

DbComboBox::DbComboBox(Dataset *dataset, const QString &field, QWidget *parent)
    : DbComboBox(parent)
{
    bind(dataset, field);
}

void DbComboBox::bind(Dataset *dataset, const QString &field)
{
    m_link->bind(dataset, field);
}

void DbComboBox::showField()
{
    const QString text = m_link->value().toString();
    const int index = findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // A value that matches no item gives -1, which clears the selection; the next step then puts
    // the value in as edit text.
    if (currentIndex() != index)
        setCurrentIndex(index);
    if (currentText() != text)
        setEditText(text);
}

void DbComboBox::onUserText(const QString &text)
{
    // With an inactive link the input is dropped and the stored value is shown again.
    if (!m_link->isActive()) {
        showField();
        return;
    }
    if (m_link->value().toString() == text && !m_link->value().isNull())
        return; // picking the shown item again changes nothing
    m_link->write(text);
}
