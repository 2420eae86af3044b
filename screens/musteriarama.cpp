#include "musteriarama.h"

#include "dataset.h"

void musteriAra(Dataset &q, const QString &aranan)
{
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("Select * from musteriler where id is not null"));
    // The typed text folded exactly as the column `arama` is, then compared byte for byte.
    q.addSql(QStringLiteral(" and arama like concat('%',replace(replace(replace(lower(:ara collate "
                            "utf8mb4_turkish_ci),'â','a'),'î','i'),'û','u'),'%') collate utf8mb4_bin"));
    // An empty box finds everyone, as "%%" did: the text must not go in as NULL.
    q.setParam(QStringLiteral("ara"), aranan.isNull() ? QStringLiteral("") : aranan);
    q.open();
}
