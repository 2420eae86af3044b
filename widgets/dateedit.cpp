/*
 * A line edit for dates, shown in format(), with a calendar popup opened from a trailing icon or
 * F4, and Up/Down to step one day. m_accepted remembers the last good date. Typing, arrow keys,
 * the calendar and setDate update it, and onEditingFinished puts it back when the text left in the
 * field is not a date. dateEdited reports dates the user enters, and dateRefused reports the
 * refused text.
 */
#include "dateedit.h"

#include "clock.h"
#include "textutil.h"
#include "uiservices.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>

namespace
{

QIcon calendarIcon(const QColor &color)
{
    // Drawn in the given color on a transparent 32x32 pixmap: a rounded frame, a filled top band,
    // two short vertical lines above it and a 3-by-2 grid of small squares.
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
    // Lets through only digits, dots and slashes, at most ten characters; whether they form a date
    // is checked while typing and when editing finishes.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./]{0,10}")), this));
    QAction *pick
        = addAction(calendarIcon(palette().color(QPalette::Highlight)), QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("calendar"));
    pick->setToolTip(QStringLiteral("Takvim"));
    connect(pick, &QAction::triggered, this, &DateEdit::showCalendar);
    connect(this, &QLineEdit::textEdited, this, &DateEdit::onTextEdited);
    connect(this, &QLineEdit::editingFinished, this, &DateEdit::onEditingFinished);
}

void DateEdit::onEditingFinished()
{
    // An empty field is allowed and leaves m_accepted as it was.
    if (isEmpty())
        return;
    const QDate d = tarihOku(text());
    if (d.isValid()) {
        // Leaving the edit puts an accepted date into its full form (1.2.17 -> 01.02.2017).
        m_accepted = d;
        // dateEdited is emitted here only when the text had to be rewritten into the full form.
        if (text() != d.toString(format())) {
            setText(d.toString(format()));
            Q_EMIT dateEdited(d);
        }
        return;
    }
    // Guards against a second, nested call while a refusal is in progress, such as one set off by
    // the message box taking focus.
    if (m_refusing)
        return;
    // A text that is no date is refused out loud: the message, the last good date back, and
    // the cursor back in the edit to type it again.
    m_refusing = true;
    const QString typed = text();
    // Without an accepted date, the field is emptied.
    setText(m_accepted.isValid() ? m_accepted.toString(format()) : QString());
    ui().message(tarihHatasi(typed), QStringLiteral("Hata"));
    Q_EMIT dateRefused(typed);
    m_refusing = false;
    // Deferred to the event loop, so it runs after the message box has closed and the focus change
    // that ended editing has finished.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

QDate DateEdit::date() const
{
    return tarihOku(text());
}

void DateEdit::setDate(const QDate &date)
{
    m_accepted = date;
    const QString t = date.isValid() ? date.toString(format()) : QString();
    if (t != text())
        setText(t);
}

bool DateEdit::isAcceptable() const
{
    // Empty counts as acceptable; any other text must parse as a date.
    return isEmpty() || date().isValid();
}

void DateEdit::onTextEdited(const QString &text)
{
    // Clearing the field reports an invalid QDate but leaves m_accepted unchanged.
    if (text.trimmed().isEmpty()) {
        Q_EMIT dateEdited(QDate());
        return;
    }
    // Text that does not parse yet emits nothing, so typing in progress reports no date.
    const QDate d = tarihOku(text, true);
    if (d.isValid()) {
        m_accepted = d;
        Q_EMIT dateEdited(d);
    }
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly() && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        // With no valid date, the first press fills in today rather than stepping from it; after
        // that Up adds a day and Down takes one away.
        const QDate base = date().isValid() ? date() : Clock::today();
        const QDate d = date().isValid() ? base.addDays(event->key() == Qt::Key_Up ? 1 : -1) : base;
        setText(d.toString(format()));
        m_accepted = d;
        Q_EMIT dateEdited(d);
        return;
    }
    if (!isReadOnly() && event->key() == Qt::Key_F4) {
        showCalendar();
        return;
    }
    // Read-only fields pass Up, Down and F4 to QLineEdit like any other key.
    QLineEdit::keyPressEvent(event);
}

void DateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    // A new popup is made each time, parented to the edit and deleted when closed.
    auto *calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("calendarPopup"));
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    calendar->setGridVisible(false);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The month and the year on the navigation bar stay readable under the program's style.
    calendar->setStyleSheet(QStringLiteral(
        "#qt_calendar_navigationbar { background: #2f6aa5; }"
        "#qt_calendar_navigationbar QToolButton { color: white; background: transparent; border: none;"
        " font-weight: 600; padding: 2px 6px; }"
        "#qt_calendar_navigationbar QToolButton:hover { background: #3d7ab8; }"
        "#qt_calendar_navigationbar QToolButton::menu-indicator { image: none; }"
        "#qt_calendar_navigationbar QSpinBox { color: #1d2935; background: white; }"));
    calendar->setSelectedDate(date().isValid() ? date() : Clock::today());
    connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](const QDate &d) {
        setText(d.toString(format()));
        m_accepted = d;
        Q_EMIT dateEdited(d);
        calendar->close();
    });
    // Activation only closes the popup; the text changes only through a click.
    connect(calendar, &QCalendarWidget::activated, calendar, &QWidget::close);
    calendar->adjustSize();
    // The popup is at least 280 by 200 pixels.
    calendar->resize(calendar->sizeHint().expandedTo(QSize(280, 200)));
    // Below the edit, or above it when there is no room below; never past the screen's edges.
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *s = screen()) {
        const QRect room = s->availableGeometry();
        // Flips above the edit's top edge when the popup would run past the bottom of the
        // available area.
        if (at.y() + calendar->height() > room.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - calendar->height());
        // Clamped to the available area; the qMax keeps the upper bound no smaller than the lower
        // one when the popup is wider or taller than that area.
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - calendar->width())));
        at.setY(qBound(room.top(), at.y(), qMax(room.top(), room.bottom() - calendar->height())));
    }
    calendar->move(at);
    calendar->show();
    calendar->setFocus();
}
