#pragma once

#include <QString>

class Dataset;

// The customer search of the customers screen and the search picker: the customers whose name,
// first or second telephone contains the text. The text goes in as a value, as typed: a quote
// cannot end the literal, while "%" and "_" keep their wildcard meaning.
//
// sinir > 0 (a search on every keystroke): a text that no rare run of letters narrows, which
// matches many customers or must read them all, lists only the first `sinir` in key order.
// Returns true when the list may have stopped there; the same call with sinir 0 lists them all.
bool musteriAra(Dataset &q, const QString &aranan, int sinir = 0);
