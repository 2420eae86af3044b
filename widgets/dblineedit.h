#pragma once

#include <QLineEdit>

class Dataset;
class FieldLink;

// A line edit bound to a field of a Dataset. Every keystroke goes into the row being edited
// (typing into a browsing dataset starts an edit); a string field's declared length limits the text.
class DbLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DbLineEdit(QWidget *parent = nullptr);
    DbLineEdit(Dataset *dataset, const QString &field, QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    FieldLink *link() const { return m_link; }

    // An amount field: shows the value the Turkish way ("1.250,50"), right-aligned, and keeps
    // what the user types until it is stored (the data layer reads or refuses it then).
    void setAmount(bool amount);
    bool isAmount() const { return m_amount; }

private:
    void showField();
    void onEdited(const QString &text);

    FieldLink *m_link;
    bool m_amount = false;
};
