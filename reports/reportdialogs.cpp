/*
 * Opens the report's preview or designer modally and returns when the user closes it.
 */
#include "reportdialogs.h"

#include "designerdialog.h"
#include "previewdialog.h"

void showPreviewDialog(Report &report, QWidget *parent)
{
    PreviewDialog dialog(report, parent);
    dialog.exec();
}

void showDesignerDialog(Report &report, QWidget *parent)
{
    DesignerDialog dialog(report, parent);
    dialog.exec();
}
