#pragma once

#include <QGroupBox>

// A group box that turns all the controls inside it editable or read-only at once: read-only
// controls (labels too) are disabled and shown greyed; editable ones enabled again.
class GroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit GroupBox(QWidget *parent = nullptr);
    explicit GroupBox(const QString &title, QWidget *parent = nullptr);

    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

protected:
    void childEvent(QChildEvent *event) override;

private:
    bool m_editable = true;
};
