-- Tavlora database. Safe to run again on an existing database: nothing is dropped.
-- Text is utf8mb4 with the Turkish collation: every latin5 letter round-trips, and searches
-- match "ali" with "ALİ" as a Turkish user expects.

CREATE TABLE IF NOT EXISTS cagrilar (
    Id          INT NOT NULL AUTO_INCREMENT,
    musterino   INT NULL,
    telefon     VARCHAR(40) NULL,
    tarih       DATE NULL,
    saat        VARCHAR(8) NULL,
    islemdurumu VARCHAR(20) NULL,
    hat         VARCHAR(10) NULL,
    sube        INT NULL,
    kimlik      CHAR(36) CHARACTER SET ascii NULL,
    masa        VARCHAR(100) NULL,
    PRIMARY KEY (Id),
    UNIQUE KEY cagrilar_kimlik (kimlik),
    KEY cagrilar_tarih_durum (tarih, islemdurumu),
    KEY cagrilar_tarih_hat (tarih, hat, Id),
    KEY cagrilar_tarih_id (tarih, Id),
    KEY cagrilar_musterino (musterino),
    KEY cagrilar_telefon (telefon)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

CREATE TABLE IF NOT EXISTS musteriler (
    Id             INT NOT NULL AUTO_INCREMENT,
    adisoyadi      VARCHAR(100) NULL,
    telefon1       VARCHAR(40) NULL,
    telefon2       VARCHAR(40) NULL,
    adres1         VARCHAR(255) NULL,
    adres2         VARCHAR(255) NULL,
    ilce           VARCHAR(60) NULL,
    il             VARCHAR(60) NULL,
    email          VARCHAR(120) NULL,
    vergidairesi   VARCHAR(100) NULL,
    vergino        VARCHAR(30) NULL,
    cinsiyet       VARCHAR(10) NULL,
    dogumtarihi    DATE NULL,
    kayittarih     DATE NULL DEFAULT curdate(),
    ozelnot        VARCHAR(1000) NULL,
    veresiyelimiti DECIMAL(12,2) NULL,
    indirim        DECIMAL(12,2) NULL,
    -- The name and both phones folded the Turkish way ("IŞIK" to "ışık", "ALİ" to "ali", "â" to
    -- "a") in a binary collation: the customer search is a plain byte scan of one short column.
    -- NULL when all three are, so that such a customer is found by no text, as before.
    arama          VARCHAR(182) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin GENERATED ALWAYS AS (if(coalesce(adisoyadi,telefon1,telefon2) is null,null,replace(replace(replace(lower(concat_ws('|',adisoyadi,telefon1,telefon2)),'â','a'),'î','i'),'û','u'))) STORED,
    PRIMARY KEY (Id),
    KEY musteriler_telefon1 (telefon1),
    KEY musteriler_telefon2 (telefon2),
    KEY musteriler_kayittarih (kayittarih),
    KEY musteriler_arama (arama)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

CREATE TABLE IF NOT EXISTS siparisler (
    id           INT NOT NULL AUTO_INCREMENT,
    musterino    INT NULL,
    cagrino      INT NULL,
    tarih        DATE NULL,
    saat         VARCHAR(8) NULL,
    odemeturu    VARCHAR(30) NULL,
    sube         INT NULL,
    tutar        DECIMAL(12,2) NULL,
    durum        VARCHAR(20) NULL,
    teslimtarihi DATE NULL,
    teslimsaati  VARCHAR(20) NULL,
    aciklama     TEXT NULL,
    PRIMARY KEY (id),
    KEY siparisler_musterino (musterino),
    KEY siparisler_tarih (tarih),
    KEY siparisler_teslimtarihi (teslimtarihi),
    KEY siparisler_durum (durum)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

CREATE TABLE IF NOT EXISTS subeler (
    Id      INT NOT NULL AUTO_INCREMENT,
    subeadi VARCHAR(100) NULL,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- sifre holds an argon2id hash (about 100 characters); the typed password is limited to 12.
CREATE TABLE IF NOT EXISTS kullanicilar (
    id       INT NOT NULL AUTO_INCREMENT,
    adsoyad  VARCHAR(80) NULL,
    kulad    VARCHAR(20) NULL,
    sifre    VARCHAR(255) NULL,
    aktif    SMALLINT NULL,
    songiris VARCHAR(20) NULL,
    online   SMALLINT NULL,
    yetki    VARCHAR(1) NULL,
    PRIMARY KEY (id),
    UNIQUE KEY kullanicilar_kulad (kulad)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

CREATE TABLE IF NOT EXISTS kullaniciyetkiler (
    Id       INT NOT NULL AUTO_INCREMENT,
    kulid    SMALLINT NULL,
    yetkiadi VARCHAR(255) NULL,
    okuma    SMALLINT NULL DEFAULT 0,
    yazma    SMALLINT NULL DEFAULT 0,
    PRIMARY KEY (Id),
    KEY kullaniciyetkiler_kulid (kulid),
    UNIQUE KEY kullaniciyetkiler_kulid_yetkiadi (kulid, yetkiadi)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- The dashboard's totals and the whole lists' counts, kept by the server: every writer moves them through the triggers below,
-- so reading them costs the same at any size (data/sayaclar.h).
CREATE TABLE IF NOT EXISTS sayaclar (
    ad    VARCHAR(20) NOT NULL,
    deger BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (ad)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

CREATE TRIGGER IF NOT EXISTS cagrilar_sayac_ekle AFTER INSERT ON cagrilar FOR EACH ROW UPDATE sayaclar SET deger = deger + 1 WHERE ad = 'cagrilar';
CREATE TRIGGER IF NOT EXISTS cagrilar_sayac_sil AFTER DELETE ON cagrilar FOR EACH ROW UPDATE sayaclar SET deger = deger - 1 WHERE ad = 'cagrilar';
CREATE TRIGGER IF NOT EXISTS musteriler_sayac_ekle AFTER INSERT ON musteriler FOR EACH ROW UPDATE sayaclar SET deger = deger + 1 WHERE ad = 'musteriler';
CREATE TRIGGER IF NOT EXISTS musteriler_sayac_sil AFTER DELETE ON musteriler FOR EACH ROW UPDATE sayaclar SET deger = deger - 1 WHERE ad = 'musteriler';
CREATE TRIGGER IF NOT EXISTS siparisler_sayac_ekle AFTER INSERT ON siparisler FOR EACH ROW UPDATE sayaclar SET deger = deger + 1 WHERE ad = 'siparisler' OR (ad = 'bekleyensiparis' AND coalesce(new.durum <> 'TESLİM EDİLDİ' and new.durum <> 'İPTAL EDİLDİ', 0) = 1);
CREATE TRIGGER IF NOT EXISTS siparisler_sayac_degis AFTER UPDATE ON siparisler FOR EACH ROW UPDATE sayaclar SET deger = deger + coalesce(new.durum <> 'TESLİM EDİLDİ' and new.durum <> 'İPTAL EDİLDİ', 0) - coalesce(old.durum <> 'TESLİM EDİLDİ' and old.durum <> 'İPTAL EDİLDİ', 0) WHERE ad = 'bekleyensiparis' AND coalesce(new.durum <> 'TESLİM EDİLDİ' and new.durum <> 'İPTAL EDİLDİ', 0) <> coalesce(old.durum <> 'TESLİM EDİLDİ' and old.durum <> 'İPTAL EDİLDİ', 0);
CREATE TRIGGER IF NOT EXISTS cagrilar_degisiklik AFTER UPDATE ON cagrilar FOR EACH ROW UPDATE sayaclar SET deger = deger + 1 WHERE ad = 'degisiklik';
CREATE TRIGGER IF NOT EXISTS siparisler_degisiklik AFTER UPDATE ON siparisler FOR EACH ROW UPDATE sayaclar SET deger = deger + 1 WHERE ad = 'degisiklik';
CREATE TRIGGER IF NOT EXISTS siparisler_sayac_sil AFTER DELETE ON siparisler FOR EACH ROW UPDATE sayaclar SET deger = deger - 1 WHERE ad = 'siparisler' OR (ad = 'bekleyensiparis' AND coalesce(old.durum <> 'TESLİM EDİLDİ' and old.durum <> 'İPTAL EDİLDİ', 0) = 1);
CREATE TRIGGER IF NOT EXISTS siparisler_tutar_ekle AFTER INSERT ON siparisler FOR EACH ROW UPDATE sayaclar SET deger = deger + coalesce(new.tutar, 0) * 100 WHERE ad = 'siparistutar';
CREATE TRIGGER IF NOT EXISTS siparisler_tutar_degis AFTER UPDATE ON siparisler FOR EACH ROW UPDATE sayaclar SET deger = deger + coalesce(new.tutar, 0) * 100 - coalesce(old.tutar, 0) * 100 WHERE ad = 'siparistutar' AND NOT (new.tutar <=> old.tutar);
CREATE TRIGGER IF NOT EXISTS siparisler_tutar_sil AFTER DELETE ON siparisler FOR EACH ROW UPDATE sayaclar SET deger = deger - coalesce(old.tutar, 0) * 100 WHERE ad = 'siparistutar';

-- The rows of each day (calls by tarih, customers by kayittarih, orders by teslimtarihi) for the
-- counters of today, kept by triggers like the totals (data/sayaclar.h). The row 'gunluk' of
-- sayaclar says whether they are complete; made here for a database that has rows already, they
-- are counted by the program's upgrade.
CREATE TABLE IF NOT EXISTS gunluksayaclar (
    ad    VARCHAR(20) NOT NULL,
    tarih DATE NOT NULL,
    deger BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (ad, tarih)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

CREATE TRIGGER IF NOT EXISTS cagrilar_gun_ekle AFTER INSERT ON cagrilar FOR EACH ROW INSERT INTO gunluksayaclar (ad, tarih, deger) SELECT 'cagrilar', new.tarih, 1 FROM DUAL WHERE new.tarih IS NOT NULL ON DUPLICATE KEY UPDATE deger = deger + 1;
CREATE TRIGGER IF NOT EXISTS cagrilar_gun_sil AFTER DELETE ON cagrilar FOR EACH ROW UPDATE gunluksayaclar SET deger = deger - 1 WHERE ad = 'cagrilar' AND tarih = old.tarih;
CREATE TRIGGER IF NOT EXISTS cagrilar_gun_degis AFTER UPDATE ON cagrilar FOR EACH ROW INSERT INTO gunluksayaclar (ad, tarih, deger) SELECT 'cagrilar', g.tarih, g.fark FROM (SELECT new.tarih AS tarih, 1 AS fark UNION ALL SELECT old.tarih, -1) g WHERE g.tarih IS NOT NULL AND NOT (new.tarih <=> old.tarih) ON DUPLICATE KEY UPDATE deger = deger + VALUES(deger);
CREATE TRIGGER IF NOT EXISTS musteriler_gun_ekle AFTER INSERT ON musteriler FOR EACH ROW INSERT INTO gunluksayaclar (ad, tarih, deger) SELECT 'musteriler', new.kayittarih, 1 FROM DUAL WHERE new.kayittarih IS NOT NULL ON DUPLICATE KEY UPDATE deger = deger + 1;
CREATE TRIGGER IF NOT EXISTS musteriler_gun_sil AFTER DELETE ON musteriler FOR EACH ROW UPDATE gunluksayaclar SET deger = deger - 1 WHERE ad = 'musteriler' AND tarih = old.kayittarih;
CREATE TRIGGER IF NOT EXISTS musteriler_gun_degis AFTER UPDATE ON musteriler FOR EACH ROW INSERT INTO gunluksayaclar (ad, tarih, deger) SELECT 'musteriler', g.tarih, g.fark FROM (SELECT new.kayittarih AS tarih, 1 AS fark UNION ALL SELECT old.kayittarih, -1) g WHERE g.tarih IS NOT NULL AND NOT (new.kayittarih <=> old.kayittarih) ON DUPLICATE KEY UPDATE deger = deger + VALUES(deger);
CREATE TRIGGER IF NOT EXISTS siparisler_gun_ekle AFTER INSERT ON siparisler FOR EACH ROW INSERT INTO gunluksayaclar (ad, tarih, deger) SELECT 'teslim', new.teslimtarihi, 1 FROM DUAL WHERE new.teslimtarihi IS NOT NULL ON DUPLICATE KEY UPDATE deger = deger + 1;
CREATE TRIGGER IF NOT EXISTS siparisler_gun_sil AFTER DELETE ON siparisler FOR EACH ROW UPDATE gunluksayaclar SET deger = deger - 1 WHERE ad = 'teslim' AND tarih = old.teslimtarihi;
CREATE TRIGGER IF NOT EXISTS siparisler_gun_degis AFTER UPDATE ON siparisler FOR EACH ROW INSERT INTO gunluksayaclar (ad, tarih, deger) SELECT 'teslim', g.tarih, g.fark FROM (SELECT new.teslimtarihi AS tarih, 1 AS fark UNION ALL SELECT old.teslimtarihi, -1) g WHERE g.tarih IS NOT NULL AND NOT (new.teslimtarihi <=> old.teslimtarihi) ON DUPLICATE KEY UPDATE deger = deger + VALUES(deger);

-- Filled from the rows already there when the table is new; kept by the triggers from then on.
-- A row there already is not counted again: the file is loaded at every start of the run
-- command, and a count of every call would cost seconds on a grown database.
INSERT IGNORE INTO sayaclar (ad, deger)
    SELECT 'cagrilar', count(*) FROM cagrilar WHERE NOT EXISTS (SELECT 1 FROM sayaclar WHERE ad = 'cagrilar')
    UNION ALL SELECT 'musteriler', count(*) FROM musteriler WHERE NOT EXISTS (SELECT 1 FROM sayaclar WHERE ad = 'musteriler')
    UNION ALL SELECT 'siparisler', count(*) FROM siparisler WHERE NOT EXISTS (SELECT 1 FROM sayaclar WHERE ad = 'siparisler')
    UNION ALL SELECT 'bekleyensiparis', count(*) FROM siparisler WHERE durum <> 'TESLİM EDİLDİ' AND durum <> 'İPTAL EDİLDİ' AND NOT EXISTS (SELECT 1 FROM sayaclar WHERE ad = 'bekleyensiparis')
    UNION ALL SELECT 'degisiklik', 0
    UNION ALL SELECT 'siparistutar', cast(coalesce(sum(tutar), 0) * 100 as signed) FROM siparisler WHERE NOT EXISTS (SELECT 1 FROM sayaclar WHERE ad = 'siparistutar')
    UNION ALL SELECT 'aramaindeksi', not exists(SELECT 1 FROM musteriler)
    UNION ALL SELECT 'gunluk', not exists(SELECT 1 FROM cagrilar) AND not exists(SELECT 1 FROM musteriler) AND not exists(SELECT 1 FROM siparisler);

-- The customer search's index: every run of four letters of a customer's search text, with the
-- customer (data/aramaindeksi.h). Kept by the triggers; a backup carries it without rows. Made
-- here for a database that has customers already, it is filled by the program's upgrade (the
-- row 'aramaindeksi' of sayaclar says whether it is complete).
CREATE TABLE IF NOT EXISTS musteri_ngram (
    gram    VARCHAR(4) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
    musteri INT NOT NULL,
    PRIMARY KEY (gram, musteri),
    KEY musteri_ngram_musteri (musteri)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;
CREATE TRIGGER IF NOT EXISTS musteriler_ngram_ekle AFTER INSERT ON musteriler FOR EACH ROW INSERT IGNORE INTO musteri_ngram (gram, musteri) SELECT substring(new.arama, seq, 4), new.Id FROM seq_1_to_182 WHERE seq <= char_length(new.arama) - 3;
CREATE TRIGGER IF NOT EXISTS musteriler_ngram_degis AFTER UPDATE ON musteriler FOR EACH ROW INSERT IGNORE INTO musteri_ngram (gram, musteri) SELECT substring(new.arama, seq, 4), new.Id FROM seq_1_to_182 WHERE seq <= char_length(new.arama) - 3 AND NOT (new.arama <=> old.arama AND new.Id = old.Id);
CREATE TRIGGER IF NOT EXISTS musteriler_ngram_sil AFTER DELETE ON musteriler FOR EACH ROW DELETE FROM musteri_ngram WHERE musteri = old.Id;

-- Calls with the caller's name and the branch name; every call is listed (left joins).
CREATE OR REPLACE SQL SECURITY INVOKER VIEW mustericagrilari AS
select c.Id AS id,m.adisoyadi AS adisoyadi,c.telefon AS telefon,c.tarih AS tarih,c.saat AS saat,c.islemdurumu AS islemdurumu,c.hat AS hat,s.subeadi AS subeadi
from ((cagrilar c left join musteriler m on((m.Id = c.musterino))) left join subeler s on((c.sube = s.Id)));

-- Orders with the customer's and the branch's names, for the order lists and the receipt.
CREATE OR REPLACE SQL SECURITY INVOKER VIEW siparisdetay AS
select o.id AS id,o.musterino AS musterino,o.cagrino AS cagrino,o.tarih AS tarih,o.saat AS saat,
       o.odemeturu AS odemeturu,o.sube AS sube,o.tutar AS tutar,o.durum AS durum,
       o.teslimtarihi AS teslimtarihi,o.teslimsaati AS teslimsaati,o.aciklama AS aciklama,
       m.adisoyadi AS adisoyadi,m.telefon1 AS telefon1,m.telefon2 AS telefon2,
       m.adres1 AS adres1,m.adres2 AS adres2,s.subeadi AS subeadi
from ((siparisler o left join musteriler m on((m.Id = o.musterino))) left join subeler s on((s.Id = o.sube)));

-- Product cards: the order sheet writes "2 x Lahmacun (30,00) = 60,00" lines from them. A
-- product used in past orders is made inactive (aktif = 0), not deleted.
CREATE TABLE IF NOT EXISTS urunler (
    id       INT NOT NULL AUTO_INCREMENT,
    urunadi  VARCHAR(100) NOT NULL,
    kategori VARCHAR(60) NULL,
    fiyat    DECIMAL(12,2) NOT NULL DEFAULT 0.00,
    kisakod  VARCHAR(20) NULL,
    aktif    SMALLINT NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY urunler_urunadi (urunadi)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;
