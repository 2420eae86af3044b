// Start-up: the application, the data module, the login window as the main window, the loop.
#include "appstyle.h"
#include "cagrigunlugu.h"
#include "datamodule.h"
#include "girisekrani.h"
#include "guard.h"
#include "qtuiservices.h"
#include "textutil.h"
#include "turkce.h"
#include "uiservices.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <cstring>

namespace
{

// Every handler of the program runs guarded; whatever still escapes an event is shown in the
// general error box and the program keeps running, as the standard error box does.
class Uygulama : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        bool sonuc = false;
        guarded([&] { sonuc = QApplication::notify(receiver, event); });
        return sonuc;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    // Answered before any window system is needed, so that it works over ssh and in scripts.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tavlora %s\n", TAVLORA_VERSION);
        return 0;
    }
    Uygulama app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavlora"));
    QApplication::setOrganizationName(QStringLiteral("Velorin"));
    Turkce::install(app);
    AppStyle::apply(app);

    QtUiServices qtUi;
    UiServices::install(&qtUi);

    // The call journal, before anything else: one program per folder, and the rings the last
    // run could not store wait in it.
    std::unique_ptr<CagriGunlugu> gunluk;
    try {
        gunluk = std::make_unique<CagriGunlugu>(veriklasoru());
    } catch (const AppError &e) {
        ui().message(e.message(), QStringLiteral("Hata !"));
        UiServices::install(nullptr);
        return 1;
    }
    CagriGunlugu::setProgram(gunluk.get());

    Tdm dm;
    dm.DataModuleCreate();

    Tkulgiris giris;
    giris.show();
    const int sonuc = QApplication::exec();
    UiServices::install(nullptr);
    return sonuc;
}
