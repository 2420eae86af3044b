#include "musteriarama.h"

#include "dataset.h"

void musteriAra(Dataset &q, const QString &aranan)
{
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("Select * from musteriler where id is not null"));
    q.addSql(QStringLiteral(" and  adisoyadi like :ara"));
    q.addSql(QStringLiteral(" or  telefon1 like :ara"));
    q.addSql(QStringLiteral(" or  telefon2 like :ara"));
    q.setParam(QStringLiteral("ara"), QString(QLatin1Char('%') + aranan + QLatin1Char('%')));
    q.open();
}
