-- The journal row, the ledger row with its month and day, the log row (receipt.sql,
-- sale.sql, counter.sql).
INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, jine, jine2)
  VALUES (1, 'LIM-' || pg_current_xact_id(), @PARTNER@, '@KIND@', :emp, :emp, :cents::numeric / 100, :cents::numeric / 100);
WITH b AS (INSERT INTO dian.mingxi (userid, shouzhi, bianhao, lei, km_bianhao, ygid, jine)
    VALUES (1, '@DIR@', 'LIM-' || pg_current_xact_id(), '@KIND@', '@CODE@', :emp, :cents::numeric / 100) RETURNING shouzhi, km_bianhao, jine),
m AS (INSERT INTO dian.mingxiyue AS s (userid, shouzhi, km_bianhao, yue, jine, shu) SELECT 1, shouzhi, km_bianhao, :yue, jine, 1 FROM b
    ON CONFLICT (userid, km_bianhao, shouzhi, yue) DO UPDATE SET jine=ROUND(s.jine+excluded.jine, 2), shu=s.shu+1)
INSERT INTO dian.mingxiri AS s (userid, shouzhi, km_bianhao, ri, jine, shu) SELECT 1, shouzhi, km_bianhao, :ri, jine, 1 FROM b
  ON CONFLICT (userid, km_bianhao, shouzhi, ri) DO UPDATE SET jine=ROUND(s.jine+excluded.jine, 2), shu=s.shu+1;
INSERT INTO yonghu.rizhi (yhid, lid, ygid, neirong) VALUES (1, 2, :emp, '@KIND@');
