#include "dblineedit.h"

#include "fieldlink.h"
#include "tutar.h"

DbLineEdit::DbLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_link(new FieldLink(this))
{
    connect(m_link, &FieldLink::changed, this, &DbLineEdit::showField);
    connect(this, &QLineEdit::textEdited, this, &DbLineEdit::onEdited);
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // A finished amount reads back the Turkish way; one that is not an amount stays as typed.
        const auto okunan = m_amount ? Tutar::oku(text()) : std::nullopt;
        if (okunan && !okunan->isEmpty())
            setText(Tutar::yaz(*okunan));
    });
}

DbLineEdit::DbLineEdit(Dataset *dataset, const QString &field, QWidget *parent)
    : DbLineEdit(parent)
{
    bind(dataset, field);
}

void DbLineEdit::bind(Dataset *dataset, const QString &field)
{
    m_link->bind(dataset, field);
}

void DbLineEdit::setAmount(bool amount)
{
    m_amount = amount;
    setAlignment(amount ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    showField();
}

void DbLineEdit::showField()
{
    const int length = m_link->fieldLength();
    setMaxLength(length > 0 ? length : 32767);
    if (m_amount) {
        // The same amount in another form ("1.250" typed, "1250.00" stored) stays as it is shown.
        const QVariant value = m_link->value();
        const auto shown = Tutar::oku(this->text());
        const auto held = Tutar::oku(value.toString());
        if (!(shown && held && *shown == *held) && this->text() != value.toString())
            setText(Tutar::yaz(value));
        return;
    }
    const QString text = m_link->value().toString();
    if (text != this->text())
        setText(text);
}

void DbLineEdit::onEdited(const QString &text)
{
    if (!m_link->isActive()) {
        // Nothing to write into: a closed dataset keeps the control empty.
        showField();
        return;
    }
    m_link->write(text);
}
