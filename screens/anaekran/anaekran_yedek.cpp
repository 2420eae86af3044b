// The automatic backup check of the start sequence.
#include "anaekran.h"
#include "otomatikyedek.h"

void Tanaekranform::otomatikYedekKontrol()
{
    ::otomatikYedekKontrol(ayarlar(), this);
}
