// Toolbar buttons and menu items that open the record screens. Each screen's code connects its
// own entry here; until then the item stays visible and does nothing.
#include "anaekran.h"
#include "gelencagri.h"
#include "kullaniciislemleri.h"
#include "musteriler.h"
#include "siparisler.h"
#include "subeler.h"
#include "yedekleme.h"
#include "yetki.h"

void Tanaekranform::AdvGlowButton1Click()
{
    Tmusteriform f(frxReport1(), this);
    f.exec();
}

void Tanaekranform::AdvGlowButton2Click()
{
    Tsiparisform f(desk(), frxReport1(), this);
    f.exec();
}

void Tanaekranform::AdvGlowButton3Click()
{
    Tgelencagriform f(frxReport1(), this);
    int secilen = 0;
    connect(&f, &Tgelencagriform::cagriSecildi, this, [&secilen](int cagri) { secilen = cagri; });
    f.exec();
    if (secilen > 0)
        cagriyiAc(secilen);
}

void Tanaekranform::AdvGlowButton4Click()
{
    Tsubeform f(this);
    f.exec();
}

void Tanaekranform::Kullanclemleri1Click()
{
    if (!yetkiKontrol(Yetki::yonetici(), false))
        return;
    Tkullaniciform f(this);
    f.exec();
}

void Tanaekranform::Yedekleme1Click()
{
    if (!yetkiKontrol(Yetki::yonetici(), false))
        return;
    Tyedeklemeform f(ayarlar(), this);
    f.exec();
}
