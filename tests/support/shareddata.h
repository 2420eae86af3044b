#pragma once

#include <QString>
#include <QTest>

// The shared corpora (files made by other people and programs) live beside the source tree, in
// $TAVLORA_SHARED_DIR/testdata, and are read in place. A clone without them still has a green
// run: the cases that read them are skipped with one line saying so. When TAVLORA_REQUIRE_SHARED
// is set (CI sets it), a missing corpus fails those cases instead.
namespace SharedData {

// The corpus folder, or a file or folder inside it.
QString path(const QString &relative = QString());
bool exists(const QString &relative);
bool required();
// "shared test data not found at …; these cases are skipped"
QString missingText(const QString &relative);

} // namespace SharedData

// Skips the rest of the test function when `relative` is missing from the corpus; fails it
// instead when the run requires the corpora. Not for _data functions, where a failure ends the
// whole suite: give the table one row for the corpus and call this in the test function.
#define REQUIRE_SHARED_DATA(relative)                                                             \
    do {                                                                                          \
        if (!SharedData::exists(relative)) {                                                      \
            if (SharedData::required())                                                           \
                QFAIL(qPrintable(SharedData::missingText(relative)));                             \
            QSKIP(qPrintable(SharedData::missingText(relative)));                                 \
        }                                                                                         \
    } while (false)
