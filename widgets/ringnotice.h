#pragma once

#include <QFrame>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QLabel;

// The notice of a ring while another window (a record screen, the preview, the designer) is in
// front of the main window: a small panel in the bottom right corner of that window with the
// line, the number and the caller's name. It never takes the focus and never blocks; a click
// or a while puts it away. The main window flashes in the task bar as well.
class RingNotice : public QFrame
{
    Q_OBJECT

public:
    // Announces a ring. With another window in front the notice shows in it (a later ring adds
    // its line on top, three at most); with the main window in front nothing is shown, as the
    // main window shows the call itself. `sound` rings the bell too. Returns the notice shown.
    static RingNotice *announce(QWidget *mainWindow, const QString &text, bool sound = false);
    // The notice shown in a window, if any.
    static RingNotice *of(QWidget *window);

    QStringList lines() const { return m_lines; }

    static constexpr int ShownMs = 15000;
    static constexpr int MaxLines = 3;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit RingNotice(QWidget *window);
    void add(const QString &text);
    void place();

    QLabel *m_title;
    QLabel *m_text;
    QStringList m_lines;
    QTimer m_timer;
};
