#include "musteriarama.h"

#include "aramaindeksi.h"
#include "datamodule.h"
#include "dataset.h"

bool musteriAra(Dataset &q, const QString &aranan, int sinir)
{
    // A text with a rare run of four letters: only the customers that have the run are tested
    // (in key order, as the whole list reads). Otherwise every customer is, a page at a time.
    const QString parca = AramaIndeksi::enSeyrekParca(dm().connection(), aranan);
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("Select * from musteriler where id is not null"));
    if (!parca.isEmpty()) {
        q.addSql(QStringLiteral(" and Id in (select musteri from musteri_ngram where gram = :parca)"));
        q.setParam(QStringLiteral("parca"), parca);
    }
    // The typed text folded exactly as the column `arama` is, then compared byte for byte.
    q.addSql(QStringLiteral(" and arama like concat('%',replace(replace(replace(lower(:ara collate "
                            "utf8mb4_turkish_ci),'â','a'),'î','i'),'û','u'),'%') collate utf8mb4_bin"));
    const bool sinirli = parca.isEmpty() && sinir > 0;
    if (!parca.isEmpty())
        q.addSql(QStringLiteral(" order by Id"));
    else if (sinirli)
        q.addSql(QStringLiteral(" order by Id limit ") + QString::number(sinir));
    // An empty box finds everyone, as "%%" did: the text must not go in as NULL.
    q.setParam(QStringLiteral("ara"), aranan.isNull() ? QStringLiteral("") : aranan);
    q.open();
    return sinirli && q.recordCount() >= sinir;
}
