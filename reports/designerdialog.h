#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGraphicsView;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QTreeWidget;
class DesignerScene;
class Report;
class ReportDesigner;

// The modal report designer on the loaded template: band strips and objects on the left, the
// selected object's properties and the field list on the right, the commands in the tool bar.
class DesignerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DesignerDialog(Report &report, QWidget *parent = nullptr);
    ~DesignerDialog() override;

    ReportDesigner &designer() const { return *m_designer; }
    DesignerScene &scene() const { return *m_scene; }
    QGraphicsView *view() const { return m_view; }

    // Closing with unsaved changes asks whether to save them.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showSelection();
    void preview();
    void applyText();
    QString currentBand() const;

    Report &m_report;
    ReportDesigner *m_designer;
    DesignerScene *m_scene;
    QGraphicsView *m_view;
    QPlainTextEdit *m_text;
    QFontComboBox *m_font;
    QSpinBox *m_size;
    QCheckBox *m_bold, *m_italic, *m_underline, *m_wrap;
    QCheckBox *m_frame[4];
    QComboBox *m_halign, *m_valign;
    QLabel *m_fillLabel;
    QTreeWidget *m_fields;
    QLabel *m_skipped;
    bool m_updating = false;
};
