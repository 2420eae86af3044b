// The automatic backup check of the start sequence.
#include "anaekran.h"

void Tanaekranform::otomatikYedekKontrol() {}
