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
    const QString metin = satirlar.join(QLatin1Char('\n'));
    QString sql = QStringLiteral("select count(*), cast(coalesce(sum(liste.%1), 0) as char) from (%2) liste").arg(sutun, metin);
    // Every order: the count and the sum the server keeps (in kuruş), not a pass over every row.
    // Counted after all when a restore left them out and nothing has recounted yet.
    if (sutun == QLatin1String("tutar") && Dataset::keptTotalName(metin) == QLatin1String("siparisler")) {
        sql = QStringLiteral("select coalesce((select deger from sayaclar where ad = 'siparisler'), (select count(*) from siparisler)),"
                             " coalesce((select if(deger = 0, '0', cast(cast(deger as decimal(30, 0)) / 100 as decimal(30, 2)))"
                             " from sayaclar where ad = 'siparistutar'), (select cast(coalesce(sum(tutar), 0) as char) from siparisler))");
    }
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
