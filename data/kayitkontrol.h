#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class Dataset;

// Checks made before a record is stored or deleted, so that nothing typed is stored half or
// silently sent to the wrong place. Window-free: screens and tools ask the same questions.
namespace KayitKontrol
{

// The four order states, and the payment types offered first (the payment type keeps free text).
const QStringList &durumlar();
const QStringList &odemeTurleri();
// What a new order starts with.
QString varsayilanDurum(); // "HAZIRLANIYOR"
QString varsayilanOdeme(); // "NAKİT"

// A field of a record that cannot be stored as it is: the field's name and the message naming it.
struct Eksik {
    QString alan;
    QString mesaj;
};

// The first thing that keeps the order being edited in `siparisler` from being stored: a missing
// branch, amount or order text, an amount that is not one, a state that is not one of the four.
std::optional<Eksik> siparisEksigi(const Dataset &siparisler);

// Fills a new order's state, payment type and delivery date (today) where they are still empty;
// in a shop with a single branch, the branch too.
void siparisVarsayilanlari(Dataset &siparisler);

// How many orders use the branch / belong to the customer.
int subeSiparisSayisi(const QVariant &subeId);
int musteriSiparisSayisi(const QVariant &musteriId);

// Another customer (not musteriId) whose telefon1 or telefon2 is one of the numbers: the text
// that names them ("AYŞE YILMAZ (M.No 12)") and the number, or nothing.
struct TelefonSahibi {
    QString telefon;
    QString musteri;
};
std::optional<TelefonSahibi> telefonSahibi(const QStringList &telefonlar, const QVariant &musteriId);

} // namespace KayitKontrol
