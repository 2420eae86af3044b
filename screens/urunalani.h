#pragma once

class QWidget;

// Puts the products on the main screen's order sheet, finding its controls by their names:
// the product field above the order text ("RzGroupBox4"), the sum of the product lines beside
// Tutar ("RzGroupBox3"), the product lines written in their form before "KAYDET"
// ("suiDBNavigator1"), and "Ürün Kartları" ("AdvGlowButton6") opening the product cards.
// Today's products are read whenever the order text comes up for a new order.
void urunAlaniniBagla(QWidget *anaekran);
