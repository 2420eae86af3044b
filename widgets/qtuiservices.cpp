#include "qtuiservices.h"

#include "reportdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

QWidget *QtUiServices::parentWindow()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

void QtUiServices::info(const QString &text)
{
    QMessageBox::information(parentWindow(), applicationTitle(), text);
}

void QtUiServices::message(const QString &text, const QString &caption)
{
    QMessageBox::information(parentWindow(), caption, text);
}

void QtUiServices::error(const QString &text)
{
    QMessageBox::critical(parentWindow(), applicationTitle(), text);
}

bool QtUiServices::yesNo(const QString &text, const QString &caption)
{
    return QMessageBox::question(
               parentWindow(), caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

bool QtUiServices::okCancel(const QString &text, const QString &caption)
{
    return QMessageBox::question(
               parentWindow(), caption, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        == QMessageBox::Ok;
}

QString QtUiServices::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(parentWindow(), caption, dir, filter);
}

QString QtUiServices::folderName(const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(parentWindow(), caption, dir);
}

void QtUiServices::showReport(Report &report)
{
    showPreviewDialog(report, parentWindow());
}

void QtUiServices::designReport(Report &report)
{
    showDesignerDialog(report, parentWindow());
}
