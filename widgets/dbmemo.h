#pragma once

#include <QPlainTextEdit>

class Dataset;
class FieldLink;

// A multi-line text edit bound to a text field; every change goes into the row being edited.
class DbMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit DbMemo(QWidget *parent = nullptr);
    DbMemo(Dataset *dataset, const QString &field, QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    FieldLink *link() const { return m_link; }

private:
    void showField();
    void onTextChanged();

    FieldLink *m_link;
    bool m_showing = false;
};
