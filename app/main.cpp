// Start-up: the application, the data module, the login window as the main window, the loop.
#include "appstyle.h"
#include "datamodule.h"
#include "girisekrani.h"
#include "guard.h"
#include "qtuiservices.h"
#include "turkce.h"
#include "uiservices.h"

#include <QApplication>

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
    Uygulama app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavlora"));
    QApplication::setOrganizationName(QStringLiteral("Velorin"));
    Turkce::install(app);
    AppStyle::apply(app);

    QtUiServices qtUi;
    UiServices::install(&qtUi);

    Tdm dm;
    dm.DataModuleCreate();

    Tkulgiris giris;
    giris.show();
    const int sonuc = QApplication::exec();
    UiServices::install(nullptr);
    return sonuc;
}
