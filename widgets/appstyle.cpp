/*
 * Sets the application's look in one call. apply() selects the Fusion style, installs a light
 * palette, loads one shared style sheet and adds an event filter on the application. The palette
 * covers widgets and states the sheet does not name. The sheet restyles group boxes, edit fields,
 * combo boxes, tables, headers, buttons, the status bar and tooltips. The filter keeps the sheet's
 * read-only rule in step with fields whose read-only state changes after they were first shown.
 */
#include "appstyle.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace
{

// Style sheets match [readOnly="true"] only when a widget is polished: polish again when a
// field turns read-only or editable, so that its grey look follows.
class ReadOnlyRepolisher : public QObject
{
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it sees the ReadOnlyChange events of every widget; an
    // object that is not a widget is passed over.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ReadOnlyChange) {
            if (auto *w = qobject_cast<QWidget *>(watched)) {
                // Unpolishing before polishing makes the style match the sheet's selectors again
                // against the widget's current readOnly property, and update() then repaints it
                // with the new background and text color.
                w->style()->unpolish(w);
                w->style()->polish(w);
                w->update();
            }
        }
        // Returning false lets every event, ReadOnlyChange included, go on to its receiver; the
        // filter only reacts and never consumes.
        return false;
    }
};

// Set for the whole application by apply(), and a screen's own style sheet is applied on top of
// it; the readOnly attribute selector only follows later changes through the repolishing filter
// above.
const char StyleSheet[] = R"(
QGroupBox {
    font-weight: 600;
    border: 1px solid #c9d2dc;
    border-radius: 6px;
    margin-top: 14px;
    padding-top: 6px;
    background: #ffffff;
}
QGroupBox::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 10px;
    padding: 0 4px;
    color: #2f5d8a;
}
QGroupBox:disabled::title { color: #8a96a3; }
QLineEdit, QPlainTextEdit, QComboBox {
    border: 1px solid #b8c3cf;
    border-radius: 4px;
    padding: 3px 5px;
    background: #ffffff;
    selection-background-color: #3d7ab8;
}
QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus { border: 1px solid #3d7ab8; }
QLineEdit[readOnly="true"], QPlainTextEdit[readOnly="true"] { background: #f1f4f7; color: #4b5866; }
QLineEdit:disabled, QPlainTextEdit:disabled, QComboBox:disabled {
    background: #eceff3;
    color: #8a96a3;
    border-color: #d3dae2;
}
QComboBox::drop-down {
    subcontrol-origin: padding;
    subcontrol-position: top right;
    width: 20px;
    border: none;
    border-left: 1px solid #d3dae2;
}
QComboBox::down-arrow { image: url(:/widgets/asagiok.svg); width: 12px; height: 8px; }
QComboBox::down-arrow:disabled { image: url(:/widgets/asagiok_pasif.svg); }
QTableView {
    border: 1px solid #c9d2dc;
    gridline-color: #e3e8ee;
    background: #ffffff;
    alternate-background-color: #f6f8fb;
    selection-background-color: #3d7ab8;
    selection-color: #ffffff;
}
QHeaderView::section {
    background: #e9eef4;
    color: #22313f;
    border: none;
    border-right: 1px solid #d3dae2;
    border-bottom: 1px solid #c9d2dc;
    padding: 4px 6px;
    font-weight: 600;
}
QToolButton {
    border: 1px solid #c9d2dc;
    border-radius: 4px;
    background: #f7f9fb;
    padding: 3px;
}
QToolButton:hover { background: #e6eef7; border-color: #9fb6cf; }
QToolButton:pressed { background: #d5e3f2; }
QToolButton:disabled { background: #f1f3f5; border-color: #e0e4e8; }
QPushButton {
    border: 1px solid #2f5d8a;
    border-radius: 5px;
    padding: 5px 14px;
    color: #ffffff;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a89c8, stop:1 #2f6aa5);
}
QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5a99d8, stop:1 #3a78b5); }
QPushButton:pressed { background: #2a5f94; }
QPushButton:disabled { background: #c3ccd6; border-color: #b0bac5; color: #f3f5f7; }
QStatusBar { background: #e9eef4; border-top: 1px solid #c9d2dc; }
QToolTip { background: #22313f; color: #ffffff; border: none; padding: 4px; }
)";

} // namespace

namespace AppStyle
{

void apply(QApplication &app)
{
    // Fusion draws from the palette the same way on every platform, so the colors set below and
    // the sheet's rules look alike everywhere.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QPalette pal;
    pal.setColor(QPalette::Window, QColor(0xf3, 0xf5, 0xf8));
    pal.setColor(QPalette::WindowText, QColor(0x22, 0x31, 0x3f));
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, QColor(0xf6, 0xf8, 0xfb));
    pal.setColor(QPalette::Text, QColor(0x1d, 0x29, 0x35));
    pal.setColor(QPalette::Button, QColor(0xf7, 0xf9, 0xfb));
    pal.setColor(QPalette::ButtonText, QColor(0x22, 0x31, 0x3f));
    pal.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xb8));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::ToolTipBase, QColor(0x22, 0x31, 0x3f));
    pal.setColor(QPalette::ToolTipText, Qt::white);
    pal.setColor(QPalette::PlaceholderText, QColor(0x9a, 0xa5, 0xb1));
    // Disabled text and field backgrounds get their own entries, so widgets not covered by the
    // sheet's :disabled rules still look greyed out.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9a, 0xa5, 0xb1));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0x9a, 0xa5, 0xb1));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9a, 0xa5, 0xb1));
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(0xec, 0xef, 0xf3));
    app.setPalette(pal);

    app.setStyleSheet(QString::fromUtf8(StyleSheet));
    // Parented to the application, which owns and deletes the filter.
    app.installEventFilter(new ReadOnlyRepolisher(&app));
}

} // namespace AppStyle
