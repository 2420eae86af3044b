-- A small demo data set for a new private database: branches, customers, calls and orders.
INSERT INTO subeler (subeadi) VALUES ('Merkez'), ('Kadıköy'), ('Beşiktaş');

INSERT INTO musteriler (adisoyadi, telefon1, telefon2, adres1, adres2, ilce, il, email, cinsiyet, dogumtarihi, kayittarih, ozelnot, veresiyelimiti, indirim) VALUES
('Ayşe Yılmaz', '05321234567', '02163334455', 'Moda Cad. No 12', 'Daire 3', 'Kadıköy', 'İstanbul', 'ayse@example.com', 'KADIN', '1985-4-12', curdate(), 'Zile basmayın, arayın', 500.00, 5.00),
('Mehmet Öztürk', '05337654321', NULL, 'Barbaros Bulvarı No 45', NULL, 'Beşiktaş', 'İstanbul', NULL, 'ERKEK', '1979-11-3', curdate() - interval 3 day, NULL, 0.00, 0.00),
('Şükrü Çelik', '05441112233', '05441112234', 'Bağdat Cad. No 201', 'Kat 2', 'Kadıköy', 'İstanbul', NULL, 'ERKEK', NULL, curdate() - interval 30 day, 'Acısız', 250.00, 10.00),
('Gülşen Aydın', '05059998877', NULL, 'Nispetiye Cad. No 7', NULL, 'Beşiktaş', 'İstanbul', 'gulsen@example.com', 'KADIN', '1990-2-28', curdate() - interval 120 day, NULL, NULL, NULL),
('İsmail Doğan', '05372223344', NULL, 'Fahrettin Kerim Gökay Cad. No 88', NULL, 'Kadıköy', 'İstanbul', NULL, 'ERKEK', NULL, curdate() - interval 400 day, NULL, NULL, NULL);

INSERT INTO cagrilar (musterino, telefon, tarih, saat, islemdurumu, hat) VALUES
(3, '05441112233', curdate() - interval 1 day, '12:05:10', 'CEVAPLANDI', 'L1'),
(0, '05551230000', curdate() - interval 1 day, '19:41:22', 'CEVAPSIZ', 'L2'),
(1, '05321234567', curdate(), time_format(curtime() - interval 50 minute, '%H:%i:%s'), 'CEVAPLANDI', 'L1'),
(2, '05337654321', curdate(), time_format(curtime() - interval 20 minute, '%H:%i:%s'), 'CEVAPSIZ', 'L3'),
(0, '05429876543', curdate(), time_format(curtime() - interval 5 minute, '%H:%i:%s'), 'CEVAPSIZ', 'L2');

INSERT INTO siparisler (musterino, cagrino, tarih, saat, odemeturu, sube, tutar, durum, teslimtarihi, teslimsaati, aciklama) VALUES
(3, 1, curdate() - interval 1 day, '12:07:00', 'KREDİ KARTI', 2, 185.50, 'TESLİM EDİLDİ', curdate() - interval 1 day, '12:45', '2 Adana dürüm\n1 şalgam\n1 künefe'),
(1, 3, curdate(), time_format(curtime() - interval 48 minute, '%H:%i:%s'), 'NAKİT', 2, 240.00, 'GÖNDERİLDİ', curdate(), '13:30', '1 karışık pizza (büyük)\n2 ayran'),
(2, 0, curdate() - interval 2 day, '20:10:00', 'YEMEK FİŞİ', 3, 95.00, 'İPTAL EDİLDİ', curdate() - interval 2 day, '20:45', '1 mercimek çorbası\n1 pilav üstü döner'),
(4, 0, curdate(), '09:15:00', 'BANKA HAVALESİ', 1, 1250.00, 'HAZIRLANIYOR', curdate() + interval 1 day, '11:00', '10 kişilik börek tepsisi\n10 çay');
