#pragma once

#include "dataset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QWidget;

// The link between one data-aware control and one field of a Dataset: it follows every
// notification of the dataset (open, close, refresh, row moves, state changes, field changes)
// and asks its control to show the field again, and it writes what the user typed into the row.
//
// Writing into a browsing dataset starts an edit of the current row, or an append when the
// dataset is open but empty, as data-aware controls do; a closed dataset takes no input. A failed
// write (the dataset refused the edit) shows the error box and the control shows the field again.
class FieldLink : public QObject
{
    Q_OBJECT

public:
    // The control gets the field's name as objectName (and accessible name) unless it has one.
    explicit FieldLink(QWidget *control);

    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const { return m_dataset; }
    const QString &field() const { return m_field; }

    // The current row's value (the edit buffer while editing); null when closed or empty.
    QVariant value() const;
    // The dataset is open and has the field, so the control can show it.
    bool isActive() const;
    // Declared length of a string field (0 = unlimited).
    int fieldLength() const;

    // Writes a value typed by the user; false when it could not be written (error box shown).
    bool write(const QVariant &value);
    // True while write() is running: the control must not be refreshed from its own change.
    bool isWriting() const { return m_writing; }

Q_SIGNALS:
    // The control should show value() again.
    void changed();
    // The dataset opened or closed (isActive() changed); controls update their enabled look.
    void activeChanged(bool active);

private:
    void onDataChanged(const QString &field);
    void onReset();

    QWidget *m_control;
    QPointer<Dataset> m_dataset;
    QString m_field;
    bool m_writing = false;
    bool m_active = false;
};
