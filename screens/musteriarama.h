#pragma once

#include <QString>

class Dataset;

// The customer search of the customers screen and the search picker: the customers whose name,
// first or second telephone contains the text. The text goes in as a value, as typed: a quote
// cannot end the literal, while "%" and "_" keep their wildcard meaning.
void musteriAra(Dataset &q, const QString &aranan);
