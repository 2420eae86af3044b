#include "groupbox.h"

#include <QChildEvent>

GroupBox::GroupBox(QWidget *parent)
    : QGroupBox(parent)
{
}

GroupBox::GroupBox(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
{
}

void GroupBox::setEditable(bool editable)
{
    m_editable = editable;
    // The controls, not the box: the title stays readable while its fields are greyed.
    for (QObject *child : children()) {
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow())
            w->setEnabled(editable);
    }
}

void GroupBox::childEvent(QChildEvent *event)
{
    QGroupBox::childEvent(event);
    // A control added to a read-only box is read-only too.
    if (event->type() == QEvent::ChildPolished && !m_editable) {
        if (auto *w = qobject_cast<QWidget *>(event->child()); w && !w->isWindow())
            w->setEnabled(false);
    }
}
