#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

// A date edit that may be empty: it shows and takes dd.MM.yyyy, offers a calendar from its
// button, and steps a day with the Up and Down keys. text() is what the user typed, so a
// screen can convert it and report a text that is not a date.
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

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showCalendar();
    void onTextEdited(const QString &text);
};
