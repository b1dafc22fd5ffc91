-- A 3-line payment to a supplier over three expense accounts: the lines,
-- their ledger rows, months and days, journal, log, the payable, the counter
-- last, in one transaction. Variables as in receipt.sql.
\set a1 random(100, 50000)
\set a2 random(100, 50000)
\set a3 random(100, 50000)
\set cents :a1 + :a2 + :a3
\set sup :sup1 + :client_id
\set emp :emp1 + :client_id
BEGIN;
INSERT INTO dian.djkuan (userid, bianhao, lei, dwid, ygid1, km_bianhao, jine, yfu, yfud, ygid2, guozang)
  SELECT 1, 'LIM-' || pg_current_xact_id(), '付款单', :sup, :emp, v.code, v.a / 100, :cents::numeric / 100, :cents::numeric / 100, :emp, '过'
  FROM unnest(ARRAY['BZ-1', 'BZ-2', 'BZ-3'], ARRAY[:a1, :a2, :a3]::numeric[]) AS v(code, a);
WITH b AS (INSERT INTO dian.mingxi (userid, shouzhi, bianhao, lei, km_bianhao, ygid, jine)
    SELECT 1, '支出', 'LIM-' || pg_current_xact_id(), '付款单', v.code, :emp, v.a / 100
    FROM unnest(ARRAY['BZ-1', 'BZ-2', 'BZ-3'], ARRAY[:a1, :a2, :a3]::numeric[]) AS v(code, a) RETURNING shouzhi, km_bianhao, jine),
m AS (INSERT INTO dian.mingxiyue AS s (userid, shouzhi, km_bianhao, yue, jine, shu) SELECT 1, shouzhi, km_bianhao, :yue, jine, 1 FROM b
    ON CONFLICT (userid, km_bianhao, shouzhi, yue) DO UPDATE SET jine=ROUND(s.jine+excluded.jine, 2), shu=s.shu+1)
INSERT INTO dian.mingxiri AS s (userid, shouzhi, km_bianhao, ri, jine, shu) SELECT 1, shouzhi, km_bianhao, :ri, jine, 1 FROM b
  ON CONFLICT (userid, km_bianhao, shouzhi, ri) DO UPDATE SET jine=ROUND(s.jine+excluded.jine, 2), shu=s.shu+1;
INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, jine, jine2)
  VALUES (1, 'LIM-' || pg_current_xact_id(), :sup, '付款单', :emp, :emp, :cents::numeric / 100, :cents::numeric / 100);
INSERT INTO yonghu.rizhi (yhid, lid, ygid, neirong) VALUES (1, 2, :emp, '付款单');
UPDATE dian.danwei SET yfu=ROUND(yfu-:cents::numeric / 100, 2), yfud=ROUND(yfud-:cents::numeric / 100, 2) WHERE dwid=:sup AND userid=1;
UPDATE dian.bianhao SET bianhao=bianhao+1 WHERE lei='付款单' AND userid=1;
END;
