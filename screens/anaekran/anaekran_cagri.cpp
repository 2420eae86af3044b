// The manual entry and the pending calls: a number typed in, or the call on the display, goes to
// the desk's call registration.
#include "anaekran.h"
#include "guard.h"
#include "leddisplay.h"
#include "musteriara.h"
#include "uiservices.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace
{

// Hands the key presses of one control to a handler that may swallow them.
class TusSuzgeci : public QObject
{
public:
    TusSuzgeci(QObject *parent, std::function<bool(QKeyEvent *)> handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            return m_handler(static_cast<QKeyEvent *>(event));
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent *)> m_handler;
};

constexpr int ManuelNumaraUzunlugu = 11;

} // namespace

void Tanaekranform::cagriBagla()
{
    // The box holds 11 typed characters (see suiEdit1KeyPress); a number handed back by the
    // customer search is set as stored, whatever its length.
    suiEdit1->setMaxLength(32767);
    suiEdit1->installEventFilter(
        new TusSuzgeci(suiEdit1, [this](QKeyEvent *e) { return suiEdit1KeyPress(e); }));
    connect(suiEdit1, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Pasted text obeys the same limit as typed text.
        if (text.size() > ManuelNumaraUzunlugu)
            suiEdit1->setText(text.left(ManuelNumaraUzunlugu));
    });
    connect(XiButton3, &QPushButton::clicked, this, [this] { guarded([this] { XiButton3Click(); }); });
    connect(XiButton1, &QPushButton::clicked, this, [this] { guarded([this] { XiButton1Click(); }); });
    connect(XiButton6, &QPushButton::clicked, this, [this] { guarded([this] { XiButton6Click(); }); });
}

bool Tanaekranform::suiEdit1KeyPress(QKeyEvent *event)
{
    // Only keys that type a character are filtered; moving, deleting, Tab and the editing
    // shortcuts (Ctrl+A, Ctrl+C, Ctrl+V: a paste obeys the length limit too) pass.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter does "Manuel İşlem Yap".
        guarded([this] { XiButton3Click(); });
        return true;
    }
    if (event->text().isEmpty() || key == Qt::Key_Delete || key == Qt::Key_Tab || key == Qt::Key_Backtab
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    if (key == Qt::Key_Backspace)
        return false;
    const QString text = event->text();
    const bool izinli = text.size() == 1
        && (text.at(0) == QLatin1Char('.')
            || (text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')));
    if (izinli) {
        const qsizetype kalan = suiEdit1->text().size() - suiEdit1->selectedText().size();
        if (kalan < ManuelNumaraUzunlugu)
            return false;
    }
    QApplication::beep();
    return true;
}

void Tanaekranform::XiButton3Click()
{
    if (suiEdit1->text().isEmpty()) {
        ui().info(QStringLiteral("Lütfen telefon numarası giriniz"));
        return;
    }
    m_desk->telkaydet(suiEdit1->text().trimmed(), 1);
}

void Tanaekranform::XiButton1Click()
{
    const QString numara = RzLEDDisplay1->text().trimmed();
    // Nothing shown yet: an empty number would match a customer without a phone.
    if (numara.isEmpty()) {
        ui().info(QStringLiteral("Lütfen telefon numarası giriniz"));
        return;
    }
    m_desk->telkaydet(numara, 2);
}

void Tanaekranform::XiButton6Click()
{
    Tmusteriaraform picker(suiEdit1, this);
    picker.exec();
}
