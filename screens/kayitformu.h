#pragma once

#include <QDialog>
#include <QKeySequence>

class Dataset;
class QAction;
class QKeyEvent;
class QMenu;

// The common frame of the record screens (customers, orders, calls, branches): a Turkish
// caption with only a close box, the form's own size, key preview so that Esc closes the screen
// from any control, FormShow when it is shown and FormClose when it closes. A record screen is
// created for one modal showing and destroyed after it.
class KayitFormu : public QDialog
{
    Q_OBJECT

public:
    enum class Konum { Ortada, Tasarimda }; // centred on the desktop, or where the design puts it

    KayitFormu(const char *sinifAdi, const QString &baslik, const QSize &boyut, Konum konum,
        QWidget *parent = nullptr);
    ~KayitFormu() override;

    // Key preview: Esc (character 27) closes the screen, whichever control has the focus.
    // Returns true when the key was taken.
    bool FormKeyPress(QKeyEvent *event);

    void done(int result) override;
    // Opens the screen only for a user with the read right of its rights row (when it has one).
    int exec() override;

    // The question asked before unsaved work is thrown away.
    static QString kaydedilmemisSorusu();

protected:
    // The screen's rights row: reading opens the screen, writing allows its changes.
    void setYetki(const QString &yetkiadi) { m_yetki = yetkiadi; }
    const QString &yetki() const { return m_yetki; }
    // The write right, saying "Bu işlem için yetkiniz yok" when it is not held.
    bool yazmaKontrol() const;
    // The dataset whose unsaved insert or edit closing the screen would drop: closing asks first.
    void setKayit(Dataset *kayit) { m_kayit = kayit; }
    void closeEvent(QCloseEvent *event) override;

    // An item of a list's popup menu, named as in the design, with its shortcut.
    static QAction *menuOgesi(
        QMenu *menu, const char *ad, const QString &baslik, const QKeySequence &kisayol);

    // Runs once per showing, before the screen takes input.
    virtual void FormShow() { }
    // Runs once when the screen closes, however it is closed.
    virtual void FormClose() { }

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Konum m_konum;
    QString m_yetki;
    Dataset *m_kayit = nullptr;
    bool m_gosterildi = false;
    bool m_kapandi = false;
};
