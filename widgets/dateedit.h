#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

// A date edit that may be empty: it shows dd.MM.yyyy and takes a date as typed ("14122026",
// "14.12.2026", "14/12/26"), offers a calendar from its button or F4, and steps a day with the
// Up and Down keys. Leaving it with a text that is no date shows a message and puts the last
// good date back.
class DateEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent = nullptr);

    // The date shown; an invalid QDate when the edit is empty or holds no valid date.
    QDate date() const;
    // Shows the date; an invalid (null) date empties the edit.
    void setDate(const QDate &date);
    bool isEmpty() const { return text().trimmed().isEmpty(); }
    // The text holds a valid date or nothing.
    bool isAcceptable() const;

    static QString format() { return QStringLiteral("dd.MM.yyyy"); }

Q_SIGNALS:
    // The user changed the date (typing a complete date, emptying, the calendar, Up/Down).
    void dateEdited(const QDate &date);
    // The user left the edit with a text that is no date; the message has been shown.
    void dateRefused(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showCalendar();
    void onTextEdited(const QString &text);
    void onEditingFinished();

    QDate m_accepted;
    bool m_refusing = false;
};
