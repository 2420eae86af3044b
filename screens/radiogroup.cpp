/*
 * Builds a titled box of radio buttons whose button-group ids are the items' positions, so
 * reading, setting and the itemSelected signal all use indexes into m_items.
 */
#include "radiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(const QString &title, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(title, parent)
    , m_items(items)
    , m_group(new QButtonGroup(this))
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setVerticalSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), this);
        b->setAccessibleName(items.at(i));
        m_group->addButton(b, i);
        // Row-major placement: with 3 columns, item 4 lands in row 1, column 1.
        layout->addWidget(b, i / columns, i % columns);
    }
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::itemSelected);
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An index with no button, such as -1 or one past the end, changes nothing, and the current
    // selection stays.
    if (QAbstractButton *b = m_group->button(index))
        b->setChecked(true);
}
