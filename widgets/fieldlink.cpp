/*
 * Keeps one control and one dataset field in step. bind() moves the dataset connections to the new
 * dataset, then onReset() brings m_active up to date and asks the control to redraw. Every dataset
 * notification ends in changed(), except while write() runs: m_writing suppresses the echo of the
 * control's own edit. write() puts a browsing dataset into edit or append mode, then sets the
 * value inside guarded(). When that fails, it emits changed() so the control shows the stored
 * value again.
 */
#include "fieldlink.h"

#include "guard.h"

#include <QWidget>

FieldLink::FieldLink(QWidget *control)
    : QObject(control)
    , m_control(control)
{
}

void FieldLink::bind(Dataset *dataset, const QString &field)
{
    // Drops every connection from the previous dataset to this link, so its signals stop reaching
    // the control once it is rebound.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_field = field;
    // The control is named after the field only when it has no objectName yet and the field is
    // non-empty; an existing accessible name is kept too.
    if (m_control->objectName().isEmpty() && !field.isEmpty()) {
        m_control->setObjectName(field);
        if (m_control->accessibleName().isEmpty())
            m_control->setAccessibleName(field);
    }
    if (dataset) {
        connect(dataset, &Dataset::reset, this, &FieldLink::onReset);
        connect(dataset, &Dataset::stateChanged, this, &FieldLink::onReset);
        connect(dataset, &Dataset::currentChanged, this, [this] {
            if (!m_writing)
                Q_EMIT changed();
        });
        connect(dataset, &Dataset::dataChanged, this, &FieldLink::onDataChanged);
        connect(dataset, &QObject::destroyed, this, &FieldLink::onReset);
    }
    // Runs once at once so m_active and the control match the new binding, or the lack of one,
    // before the dataset sends anything.
    onReset();
}

bool FieldLink::isActive() const
{
    return m_dataset && m_dataset->isOpen() && m_dataset->hasField(m_field);
}

QVariant FieldLink::value() const
{
    // Also null when the dataset has no current row (recNo below 0).
    if (!isActive() || m_dataset->recNo() < 0)
        return QVariant();
    return m_dataset->value(m_field);
}

int FieldLink::fieldLength() const
{
    if (!isActive())
        return 0;
    // isActive() has already checked hasField, so fieldIndex finds the field here.
    return m_dataset->fields().value(m_dataset->fieldIndex(m_field)).length;
}

bool FieldLink::write(const QVariant &value)
{
    // A write arriving while another is still running, for example from a dataset notification, is
    // refused with false.
    if (!isActive() || m_writing)
        return false;
    // Set before edit, append and setValue so the currentChanged, dataChanged and reset signals
    // they raise don't redraw the control over what the user is typing.
    m_writing = true;
    const bool ok = guarded([&] {
        if (!m_dataset->isEditing()) {
            // Typing into a browsing dataset starts an edit of the shown row; into an open but
            // empty one it starts a new row, as data-aware controls do.
            if (m_dataset->recordCount() == 0)
                m_dataset->append();
            else
                m_dataset->edit();
        }
        m_dataset->setValue(m_field, value);
    });
    m_writing = false;
    if (!ok)
        Q_EMIT changed(); // show what the row really holds
    return ok;
}

void FieldLink::onDataChanged(const QString &field)
{
    if (m_writing)
        return;
    // An empty field name means the whole row changed; names are compared case-insensitively.
    if (field.isEmpty() || field.compare(m_field, Qt::CaseInsensitive) == 0)
        Q_EMIT changed();
}

void FieldLink::onReset()
{
    const bool active = isActive();
    // activeChanged fires only on a real change, while changed fires on every reset.
    if (active != m_active) {
        m_active = active;
        Q_EMIT activeChanged(active);
    }
    if (!m_writing)
        Q_EMIT changed();
}
