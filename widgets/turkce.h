#pragma once

class QCoreApplication;

namespace Turkce
{

// Makes Turkish the language of Qt's own texts (the buttons of questions, the file, folder and
// print dialogs, the calendar, the text fields' context menu) and the default locale. Returns
// false when Qt's Turkish translation is not installed; the locale is set either way.
bool install(QCoreApplication &app);

} // namespace Turkce
