#pragma once

#include "dataset.h"

#include <QComboBox>
#include <QPointer>

class FieldLink;

// A drop-down list bound to a key field (e.g. an order's `sube`): it lists the display field of
// another dataset (e.g. `subeadi` of `subelerquery`), shows the name whose key the row holds and
// writes the key of the name picked. The list follows its dataset (open, refresh, edits).
class DbLookupComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DbLookupComboBox(QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    void setLookup(Dataset *list, const QString &keyField, const QString &displayField);
    FieldLink *link() const { return m_link; }

    // The key of the shown item; null when nothing is shown.
    QVariant currentKey() const;

private:
    void reloadList();
    void showField();
    void onActivated(int index);

    FieldLink *m_link;
    QPointer<Dataset> m_list;
    QString m_keyField;
    QString m_displayField;
    bool m_loading = false;
};
