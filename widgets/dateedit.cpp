#include "dateedit.h"

#include "clock.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace
{

// d.M.yyyy, also with two-digit parts; `complete` asks for a four-digit year.
QDate parseDate(const QString &text, bool complete)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4}|\\d{2})\\s*$"));
    const auto m = form.match(text);
    if (!m.hasMatch() || (complete && m.captured(3).size() != 4))
        return {};
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QIcon calendarIcon(const QColor &color)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(5, 7, 22, 20), 3, 3);
    p.fillRect(QRectF(5, 7, 22, 6), color);
    p.drawLine(QPointF(11, 4), QPointF(11, 9));
    p.drawLine(QPointF(21, 4), QPointF(21, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRect(QRectF(9 + c * 6, 16 + r * 5, 3, 3));
    return QIcon(pm);
}

} // namespace

DateEdit::DateEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,10}")), this));
    QAction *pick
        = addAction(calendarIcon(palette().color(QPalette::Highlight)), QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("calendar"));
    pick->setToolTip(QStringLiteral("Takvim"));
    connect(pick, &QAction::triggered, this, &DateEdit::showCalendar);
    connect(this, &QLineEdit::textEdited, this, &DateEdit::onTextEdited);
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // Leaving the edit puts an accepted date into its full form (1.2.17 -> 01.02.2017).
        const QDate d = parseDate(text(), false);
        if (d.isValid() && text() != d.toString(format())) {
            setText(d.toString(format()));
            Q_EMIT dateEdited(d);
        }
    });
}

QDate DateEdit::date() const
{
    return parseDate(text(), false);
}

void DateEdit::setDate(const QDate &date)
{
    const QString t = date.isValid() ? date.toString(format()) : QString();
    if (t != text())
        setText(t);
}

bool DateEdit::isAcceptable() const
{
    return isEmpty() || date().isValid();
}

void DateEdit::onTextEdited(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        Q_EMIT dateEdited(QDate());
        return;
    }
    const QDate d = parseDate(text, true);
    if (d.isValid())
        Q_EMIT dateEdited(d);
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly() && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        const QDate base = date().isValid() ? date() : Clock::today();
        const QDate d = date().isValid() ? base.addDays(event->key() == Qt::Key_Up ? 1 : -1) : base;
        setText(d.toString(format()));
        Q_EMIT dateEdited(d);
        return;
    }
    if (!isReadOnly() && event->key() == Qt::Key_F4) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    auto *calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("calendarPopup"));
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setGridVisible(false);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setSelectedDate(date().isValid() ? date() : Clock::today());
    connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](const QDate &d) {
        setText(d.toString(format()));
        Q_EMIT dateEdited(d);
        calendar->close();
    });
    connect(calendar, &QCalendarWidget::activated, calendar, &QWidget::close);
    calendar->adjustSize();
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
    calendar->setFocus();
}
