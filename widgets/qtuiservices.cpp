#include "qtuiservices.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

#if __has_include("reportdialogs.h")
#include "reportdialogs.h"
#define TAVLORA_HAVE_REPORT_DIALOGS 1
#endif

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
#ifdef TAVLORA_HAVE_REPORT_DIALOGS
    showPreviewDialog(report);
#else
    Q_UNUSED(report);
#endif
}

void QtUiServices::designReport(Report &report)
{
#ifdef TAVLORA_HAVE_REPORT_DIALOGS
    showDesignerDialog(report);
#else
    Q_UNUSED(report);
#endif
}
