/*
 * Fills a non-editable combo box from a lookup dataset, with display values as item texts and keys
 * as item data. It shows the item whose key equals the bound field's value and writes the key of
 * the item the user picks. reloadList rebuilds the items whenever the lookup dataset resets, gains
 * or loses a row, or returns to Browse. m_loading keeps those rebuilds and selections from being
 * taken as user picks.
 */
#include "dblookupcombobox.h"

#include "dataset.h"
#include "fieldlink.h"

DbLookupComboBox::DbLookupComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_link(new FieldLink(this))
{
    setEditable(false);
    connect(m_link, &FieldLink::changed, this, &DbLookupComboBox::showField);
    connect(this, &QComboBox::activated, this, &DbLookupComboBox::onActivated);
}

void DbLookupComboBox::bind(Dataset *dataset, const QString &field)
{
    m_link->bind(dataset, field);
}

void DbLookupComboBox::setLookup(Dataset *list, const QString &keyField, const QString &displayField)
{
    // Removes every connection from the previous lookup dataset so that it no longer reloads this
    // list.
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    m_keyField = keyField;
    m_displayField = displayField;
    if (list) {
        connect(list, &Dataset::reset, this, &DbLookupComboBox::reloadList);
        connect(list, &Dataset::rowInserted, this, &DbLookupComboBox::reloadList);
        connect(list, &Dataset::rowRemoved, this, &DbLookupComboBox::reloadList);
        // A posted or cancelled edit of the list changes its names.
        connect(list, &Dataset::stateChanged, this, [this](Dataset::State s) {
            if (s == Dataset::State::Browse)
                reloadList();
        });
    }
    reloadList();
}

QVariant DbLookupComboBox::currentKey() const
{
    return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
}

void DbLookupComboBox::reloadList()
{
    m_loading = true;
    clear();
    // A closed list, or one missing either field, leaves the combo box empty.
    if (m_list && m_list->isOpen() && m_list->hasField(m_keyField) && m_list->hasField(m_displayField)) {
        // Lookup lists are short (the branches); reading them whole is what a drop-down needs.
        const int key = m_list->fieldIndex(m_keyField);
        const int display = m_list->fieldIndex(m_displayField);
        const int count = m_list->recordCount();
        for (int r = 0; r < count; ++r) {
            if (m_list->state() == Dataset::State::Insert && r == m_list->recNo())
                continue; // the row being inserted has no key yet
            addItem(m_list->valueAt(r, display).toString(), m_list->valueAt(r, key));
        }
    }
    m_loading = false;
    // The items have been replaced, so the stored key is matched again.
    showField();
}

void DbLookupComboBox::showField()
{
    const QVariant key = m_link->value();
    int index = -1;
    // A null key, or a key with no matching item, leaves index -1, which shows nothing.
    if (!key.isNull()) {
        for (int i = 0; i < count(); ++i) {
            const QVariant k = itemData(i);
            // Keys are compared as strings, so an integer 3 and a text "3" match; items with null
            // keys never match.
            if (!k.isNull() && k.toString() == key.toString()) {
                index = i;
                break;
            }
        }
    }
    m_loading = true;
    setCurrentIndex(index);
    m_loading = false;
}

void DbLookupComboBox::onActivated(int index)
{
    if (m_loading)
        return;
    // An inactive link or no item undoes the pick by showing the stored key again.
    if (!m_link->isActive() || index < 0) {
        showField();
        return;
    }
    const QVariant key = itemData(index);
    const QVariant stored = m_link->value();
    if (!stored.isNull() && stored.toString() == key.toString())
        return; // the shown name again changes nothing
    m_link->write(key);
}
