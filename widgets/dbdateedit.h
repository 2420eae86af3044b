#pragma once

#include "dateedit.h"

class Dataset;
class FieldLink;

// A DateEdit bound to a date field: an empty edit stores NULL, a complete date stores that
// date. A text that is no date is not stored; leaving the edit with it shows the field again.
class DbDateEdit : public DateEdit
{
    Q_OBJECT

public:
    explicit DbDateEdit(QWidget *parent = nullptr);
    DbDateEdit(Dataset *dataset, const QString &field, QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    FieldLink *link() const { return m_link; }

private:
    void showField();
    void onDateEdited(const QDate &date);
    void onEditingFinished();

    FieldLink *m_link;
};
