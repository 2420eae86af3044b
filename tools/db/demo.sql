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

-- The menu: product cards for the order sheet (kisakod is what an operator types in a hurry).
INSERT INTO urunler (urunadi, kategori, fiyat, kisakod, aktif) VALUES
('Lahmacun', 'Pide ve Lahmacun', 45.00, 'LHM', 1),
('Acılı Lahmacun', 'Pide ve Lahmacun', 50.00, 'ALH', 1),
('Kıymalı Pide', 'Pide ve Lahmacun', 140.00, 'KYP', 1),
('Kaşarlı Pide', 'Pide ve Lahmacun', 130.00, 'KSP', 1),
('Kuşbaşılı Pide', 'Pide ve Lahmacun', 175.00, 'KBP', 1),
('Karışık Pide', 'Pide ve Lahmacun', 185.00, 'KRP', 1),
('Sucuklu Yumurtalı Pide', 'Pide ve Lahmacun', 160.00, 'SYP', 1),
('Adana Kebap', 'Kebap', 260.00, 'ADN', 1),
('Urfa Kebap', 'Kebap', 260.00, 'URF', 1),
('İskender Kebap', 'Kebap', 310.00, 'ISK', 1),
('Beyti Sarma', 'Kebap', 295.00, 'BYT', 1),
('Tavuk Şiş', 'Kebap', 210.00, 'TSS', 1),
('Kuzu Şiş', 'Kebap', 340.00, 'KSS', 1),
('Izgara Köfte', 'Kebap', 230.00, 'KFT', 1),
('Adana Dürüm', 'Dürüm', 165.00, 'ADR', 1),
('Tavuk Dürüm', 'Dürüm', 130.00, 'TDR', 1),
('Et Döner Dürüm', 'Dürüm', 175.00, 'EDD', 1),
('Karışık Pizza (Orta)', 'Pizza', 240.00, 'KPO', 1),
('Karışık Pizza (Büyük)', 'Pizza', 310.00, 'KPB', 1),
('Margarita Pizza', 'Pizza', 210.00, 'MRG', 1),
('Sucuklu Pizza', 'Pizza', 250.00, 'SPZ', 1),
('Mercimek Çorbası', 'Çorba', 75.00, 'MRC', 1),
('Ezogelin Çorbası', 'Çorba', 75.00, 'EZO', 1),
('Çoban Salata', 'Salata ve Meze', 70.00, 'COB', 1),
('Ezme', 'Salata ve Meze', 55.00, 'EZM', 1),
('Haydari', 'Salata ve Meze', 60.00, 'HYD', 1),
('Ayran', 'İçecek', 25.00, 'AYR', 1),
('Açık Ayran (Büyük)', 'İçecek', 40.00, 'AAB', 1),
('Şalgam Suyu', 'İçecek', 30.00, 'SLG', 1),
('Kola (33 cl)', 'İçecek', 45.00, 'KOL', 1),
('Su (0,5 l)', 'İçecek', 10.00, 'SU', 1),
('Çay', 'İçecek', 15.00, 'CAY', 1),
('Künefe', 'Tatlı', 150.00, 'KNF', 1),
('Fıstıklı Baklava (4 dilim)', 'Tatlı', 180.00, 'BKL', 1),
('Sütlaç', 'Tatlı', 80.00, 'STL', 1),
('Kazandibi', 'Tatlı', 85.00, 'KZN', 1),
('Katmer', 'Tatlı', 170.00, 'KTM', 1),
('Kabak Tatlısı', 'Tatlı', 95.00, NULL, 0);

INSERT INTO siparisler (musterino, cagrino, tarih, saat, odemeturu, sube, tutar, durum, teslimtarihi, teslimsaati, aciklama) VALUES
(5, 0, curdate(), '11:40:00', 'NAKİT', 1, 335.00, 'TESLİM EDİLDİ', curdate(), '12:15', '3 x Lahmacun (45,00) = 135,00\n2 x Ayran (25,00) = 50,00\n1 x Künefe (150,00) = 150,00\nacısız olsun');
