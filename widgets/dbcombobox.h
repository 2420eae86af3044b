#pragma once

#include <QComboBox>

class Dataset;
class FieldLink;

// An editable combo box bound to a text field: the user picks one of the items or types any
// text; both go into the row being edited. A value that is not among the items is shown as text.
class DbComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DbComboBox(QWidget *parent = nullptr);
    DbComboBox(Dataset *dataset, const QString &field, QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    FieldLink *link() const { return m_link; }

private:
    void showField();
    void onUserText(const QString &text);

    FieldLink *m_link;
};
