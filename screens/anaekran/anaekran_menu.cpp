// Toolbar buttons and menu items that open the record screens. Each screen's code connects its
// own entry here; until then the item stays visible and does nothing.
#include "anaekran.h"

void Tanaekranform::AdvGlowButton1Click() {}

void Tanaekranform::AdvGlowButton2Click() {}

void Tanaekranform::AdvGlowButton3Click() {}

void Tanaekranform::AdvGlowButton4Click() {}

void Tanaekranform::Kullanclemleri1Click() {}

void Tanaekranform::Yedekleme1Click() {}
