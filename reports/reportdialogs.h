#pragma once

class QWidget;
class Report;

// The report engine's modal windows, called by the Qt UI services (showReport, designReport).
void showPreviewDialog(Report &report, QWidget *parent = nullptr);
void showDesignerDialog(Report &report, QWidget *parent = nullptr);
