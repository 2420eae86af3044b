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

private:
    void showField();
    void onEdited(const QString &text);

    FieldLink *m_link;
};
