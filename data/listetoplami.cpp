#include "listetoplami.h"

#include "datamodule.h"
#include "dataset.h"
#include "errors.h"
#include "sqlerror.h"

#include <QSqlError>
#include <QSqlQuery>

ListeToplami listeToplami(const Dataset &liste, const QString &sutun)
{
    ListeToplami t;
    if (!liste.isOpen())
        return t;
    // The list's text without its order clause, as a derived table the server merges away.
    QStringList satirlar;
    for (const QString &s : liste.sql()) {
        if (!s.trimmed().startsWith(QLatin1String("order by"), Qt::CaseInsensitive))
            satirlar << s;
    }
    QSqlQuery q(dm().connection());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    const QString sql = QStringLiteral("select count(*), cast(coalesce(sum(liste.%1), 0) as char) from (%2) liste")
                            .arg(sutun, satirlar.join(QLatin1Char('\n')));
    const auto fail = [&q] {
        const QSqlError err = q.lastError();
        sorguHatasi(err);
    };
    if (!q.prepare(sql))
        fail();
    for (const QString &ad : liste.paramNames())
        q.bindValue(QLatin1Char(':') + ad, liste.param(ad));
    if (!q.exec())
        fail();
    if (q.next()) {
        t.adet = q.value(0).toInt();
        t.toplam = q.value(1).toString();
    }
    return t;
}
