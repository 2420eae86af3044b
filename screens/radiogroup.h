#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

// A titled group of radio buttons laid out in columns, one of them selected, read and set by
// its index as a radio group of the design is.
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    RadioGroup(const QString &title, const QStringList &items, int columns, QWidget *parent = nullptr);

    const QStringList &items() const { return m_items; }
    // The selected item; -1 when none is.
    int itemIndex() const;
    void setItemIndex(int index);
    QString selected() const { return m_items.value(itemIndex()); }

Q_SIGNALS:
    void itemSelected(int index);

private:
    QStringList m_items;
    QButtonGroup *m_group;
};
