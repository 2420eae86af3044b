/*
 * Keeps one RingNotice per front window, as a direct child found by its object name. announce
 * flashes the main window, picks the modal or active window, reuses or creates its notice, and
 * adds the line. The notice floats over the window's own widgets in its bottom right corner and
 * follows resizes through an event filter on its parent. It hides on a click or after ShownMs with
 * no new line, and each new line restarts the wait.
 */
#include "ringnotice.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

RingNotice::RingNotice(QWidget *window)
    : QFrame(window)
    , m_title(new QLabel(QStringLiteral("☎ ÇAĞRI VAR"), this))
    , m_text(new QLabel(this))
{
    // of() finds the notice by this name, so it must stay unique among the window's direct
    // children.
    setObjectName(QStringLiteral("RingNotice"));
    setAccessibleName(objectName());
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Kapatmak için tıklayın"));
    setStyleSheet(
        QStringLiteral("#RingNotice { background: #fff4d6; border: 2px solid #e0a100; border-radius: 6px; }"
                       "#RingNotice QLabel { background: transparent; color: #22313f; }"
                       "#RingNoticeTitle { color: #a05a00; font-weight: 700; }"));
    m_title->setObjectName(QStringLiteral("RingNoticeTitle"));
    m_text->setObjectName(QStringLiteral("RingNoticeText"));
    QFont f = m_text->font();
    f.setPointSizeF(f.pointSizeF() * 1.15);
    m_text->setFont(f);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(10, 6, 10, 8);
    l->setSpacing(2);
    l->addWidget(m_title);
    l->addWidget(m_text);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    window->installEventFilter(this);
}

RingNotice *RingNotice::of(QWidget *window)
{
    return window ? window->findChild<RingNotice *>(QStringLiteral("RingNotice"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

RingNotice *RingNotice::announce(QWidget *mainWindow, const QString &text, bool sound)
{
    QWidget *main = mainWindow ? mainWindow->window() : nullptr;
    if (main)
        QApplication::alert(main);
    if (sound)
        QApplication::beep();
    QWidget *front = QApplication::activeModalWidget();
    if (!front)
        front = QApplication::activeWindow();
    // No notice is shown when no window of this application is active, when the main window itself
    // is in front, or when the front window is hidden.
    if (!front || front == main || !front->isVisible())
        return nullptr;
    RingNotice *notice = of(front);
    if (!notice)
        notice = new RingNotice(front);
    notice->add(text);
    return notice;
}

void RingNotice::add(const QString &text)
{
    // Lines of a notice already closed by a click or the timer are dropped, so a new ring starts a
    // fresh list; otherwise the newest line goes on top and the oldest fall off past MaxLines.
    if (isHidden())
        m_lines.clear();
    m_lines.prepend(text);
    while (m_lines.size() > MaxLines)
        m_lines.removeLast();
    m_text->setText(m_lines.join(QLatin1Char('\n')));
    adjustSize();
    place();
    show();
    raise();
    m_timer.start(ShownMs);
}

void RingNotice::place()
{
    const QWidget *w = parentWidget();
    const int margin = 12;
    // Placed 12 pixels from the right and bottom edges, clamped to 0 so that in a window smaller
    // than the notice its top left corner stays visible.
    move(qMax(0, w->width() - width() - margin), qMax(0, w->height() - height() - margin));
}

void RingNotice::mousePressEvent(QMouseEvent *)
{
    hide();
}

bool RingNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}
