-- A 5-line counter sale to a walk-in customer (1 to 3 units a line): the
-- rows the checkout posts, one statement a table, in one transaction: the
-- lines with the sale's money, what a sold line writes (as in sale.sql),
-- journal, ledger and its month, log, the handler's figures, the counter last.
-- Variables as in sale.sql.
\set span :held / :clients
\set step :span / 5
\set k0 :client_id * :span
\set p1 :spid0 + :wh * (:k0 + random(0, :step - 1))
\set p2 :spid0 + :wh * (:k0 + 1 * :step + random(0, :step - 1))
\set p3 :spid0 + :wh * (:k0 + 2 * :step + random(0, :step - 1))
\set p4 :spid0 + :wh * (:k0 + 3 * :step + random(0, :step - 1))
\set p5 :spid0 + :wh * (:k0 + 4 * :step + random(0, :step - 1))
\set q1 random(1, 3)
\set q2 random(1, 3)
\set q3 random(1, 3)
\set q4 random(1, 3)
\set q5 random(1, 3)
\set c1 random(100, 5000)
\set c2 random(100, 5000)
\set c3 random(100, 5000)
\set c4 random(100, 5000)
\set c5 random(100, 5000)
\set cents :q1 * :c1 + :q2 * :c2 + :q3 * :c3 + :q4 * :c4 + :q5 * :c5
\set qty :q1 + :q2 + :q3 + :q4 + :q5
\set emp :emp1 + :client_id
BEGIN;
INSERT INTO dian.djlinshou (userid, bianhao, did, ygid1, ckid, spid, shu, zhekou, jia, jine, ssjine, skjine, fsid, ygid2, guozang)
  SELECT 1, 'LIM-' || pg_current_xact_id(), :did, :emp, :ck, v.spid, v.q, 100, v.jia, v.jine, :cents::numeric / 100, :cents::numeric / 100, :fsid, :emp, '过'
  FROM (SELECT spid, q, c / 100 AS jia, q * c / 100 AS jine FROM unnest(ARRAY[:p1,:p2,:p3,:p4,:p5]::bigint[], ARRAY[:q1,:q2,:q3,:q4,:q5]::numeric[], ARRAY[:c1,:c2,:c3,:c4,:c5]::numeric[]) AS u(spid, q, c)) AS v;
UPDATE dian.kucun AS t SET kucun=t.kucun-v.q, zonge=ROUND(t.jia*(t.kucun-v.q), 2)
  FROM (SELECT spid, q, c / 100 AS jia, q * c / 100 AS jine FROM unnest(ARRAY[:p1,:p2,:p3,:p4,:p5]::bigint[], ARRAY[:q1,:q2,:q3,:q4,:q5]::numeric[], ARRAY[:c1,:c2,:c3,:c4,:c5]::numeric[]) AS u(spid, q, c)) AS v WHERE t.userid=1 AND t.spid=v.spid;
UPDATE dian.ckkucun AS t SET kucun=t.kucun-v.q, zonge=ROUND(t.jia*(t.kucun-v.q), 2)
  FROM (SELECT spid, q, c / 100 AS jia, q * c / 100 AS jine FROM unnest(ARRAY[:p1,:p2,:p3,:p4,:p5]::bigint[], ARRAY[:q1,:q2,:q3,:q4,:q5]::numeric[], ARRAY[:c1,:c2,:c3,:c4,:c5]::numeric[]) AS u(spid, q, c)) AS v WHERE t.userid=1 AND t.ckid=:ck AND t.spid=v.spid;
WITH m AS (INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, ckid, chuku, jia, jine, bdjine)
    SELECT 1, 'LIM-' || pg_current_xact_id(), v.spid, '零售单', :ck, v.q, v.jia, v.jine, -v.jine FROM (SELECT spid, q, c / 100 AS jia, q * c / 100 AS jine FROM unnest(ARRAY[:p1,:p2,:p3,:p4,:p5]::bigint[], ARRAY[:q1,:q2,:q3,:q4,:q5]::numeric[], ARRAY[:c1,:c2,:c3,:c4,:c5]::numeric[]) AS u(spid, q, c)) AS v
    RETURNING spmxid, spid, chuku, jine)
INSERT INTO dian.spmingxiyue AS s (userid, spid, ckid, yue, chuku, chujine, shoumxid, momxid)
  SELECT 1, m.spid, w.ckid, :yue, m.chuku, m.jine, m.spmxid, m.spmxid FROM m, (VALUES (:ck::bigint), (0)) AS w(ckid)
  ON CONFLICT (userid, spid, ckid, yue) DO UPDATE SET chuku=ROUND(s.chuku+excluded.chuku, 4), chujine=ROUND(s.chujine+excluded.chujine, 2),
    shoumxid=LEAST(s.shoumxid, excluded.shoumxid), momxid=GREATEST(s.momxid, excluded.momxid);
INSERT INTO dian.spxsmingxi (userid, spid, lei, bianhao, did, ygid1, fsid, ckid, dwid, xiaoshou, jine, jine2)
  SELECT 1, v.spid, '零售单', 'LIM-' || pg_current_xact_id(), :did, :emp, :fsid, :ck, 0, v.q, v.jine, :cents::numeric / 100 FROM (SELECT spid, q, c / 100 AS jia, q * c / 100 AS jine FROM unnest(ARRAY[:p1,:p2,:p3,:p4,:p5]::bigint[], ARRAY[:q1,:q2,:q3,:q4,:q5]::numeric[], ARRAY[:c1,:c2,:c3,:c4,:c5]::numeric[]) AS u(spid, q, c)) AS v;
INSERT INTO dian.spxschengben (userid, spid, lei, bianhao, did, ygid, jine, jinjia, maoli, maolilv)
  SELECT 1, v.spid, '零售单', 'LIM-' || pg_current_xact_id(), :did, :emp, v.jine, c.jinjia, v.jine - c.jinjia,
    CASE WHEN v.jine = 0 THEN 0 ELSE ROUND((v.jine - c.jinjia) / v.jine * 100, 2) END
  FROM (SELECT spid, q, c / 100 AS jia, q * c / 100 AS jine FROM unnest(ARRAY[:p1,:p2,:p3,:p4,:p5]::bigint[], ARRAY[:q1,:q2,:q3,:q4,:q5]::numeric[], ARRAY[:c1,:c2,:c3,:c4,:c5]::numeric[]) AS u(spid, q, c)) AS v CROSS JOIN LATERAL (SELECT ROUND(v.q * coalesce((SELECT jia FROM dian.djjintui WHERE userid=1 AND spid=v.spid
    AND lei='进货单' AND guozang='过' ORDER BY djjtid DESC LIMIT 1), 0), 2) AS jinjia) AS c;
INSERT INTO dian.spxs AS t (userid, spid, shu, junjia, jine) SELECT 1, v.spid, v.q, v.jia, v.jine FROM (SELECT spid, q, c / 100 AS jia, q * c / 100 AS jine FROM unnest(ARRAY[:p1,:p2,:p3,:p4,:p5]::bigint[], ARRAY[:q1,:q2,:q3,:q4,:q5]::numeric[], ARRAY[:c1,:c2,:c3,:c4,:c5]::numeric[]) AS u(spid, q, c)) AS v
  ON CONFLICT (userid, spid) DO UPDATE SET shu=t.shu+excluded.shu, jine=t.jine+excluded.jine,
    junjia=CASE WHEN t.shu+excluded.shu=0 THEN 0 ELSE (t.jine+excluded.jine)/(t.shu+excluded.shu) END;
INSERT INTO dian.spxsdian AS t (userid, spid, did, shu, junjia, jine) SELECT 1, v.spid, :did, v.q, v.jia, v.jine FROM (SELECT spid, q, c / 100 AS jia, q * c / 100 AS jine FROM unnest(ARRAY[:p1,:p2,:p3,:p4,:p5]::bigint[], ARRAY[:q1,:q2,:q3,:q4,:q5]::numeric[], ARRAY[:c1,:c2,:c3,:c4,:c5]::numeric[]) AS u(spid, q, c)) AS v
  ON CONFLICT (userid, spid, did) DO UPDATE SET shu=t.shu+excluded.shu, jine=t.jine+excluded.jine,
    junjia=CASE WHEN t.shu+excluded.shu=0 THEN 0 ELSE (t.jine+excluded.jine)/(t.shu+excluded.shu) END;
INSERT INTO dian.spxsfenxi AS t (userid, spid, nian, nshu, njine, @MQ@, @MA@) SELECT 1, v.spid, :year, v.q, v.jine, v.q, v.jine FROM (SELECT spid, q, c / 100 AS jia, q * c / 100 AS jine FROM unnest(ARRAY[:p1,:p2,:p3,:p4,:p5]::bigint[], ARRAY[:q1,:q2,:q3,:q4,:q5]::numeric[], ARRAY[:c1,:c2,:c3,:c4,:c5]::numeric[]) AS u(spid, q, c)) AS v
  ON CONFLICT (userid, spid, nian) DO UPDATE SET nshu=t.nshu+excluded.nshu, njine=t.njine+excluded.njine,
    @MQ@=t.@MQ@+excluded.@MQ@, @MA@=t.@MA@+excluded.@MA@;
INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, jine, jine2)
  VALUES (1, 'LIM-' || pg_current_xact_id(), 0, '零售单', :emp, :emp, :cents::numeric / 100, :cents::numeric / 100);
WITH b AS (INSERT INTO dian.mingxi (userid, shouzhi, bianhao, lei, km_bianhao, ygid, jine)
    VALUES (1, '收入', 'LIM-' || pg_current_xact_id(), '零售单', 'S001', :emp, :cents::numeric / 100) RETURNING shouzhi, km_bianhao, jine)
INSERT INTO dian.mingxiyue AS s (userid, shouzhi, km_bianhao, yue, jine, shu) SELECT 1, shouzhi, km_bianhao, :yue, jine, 1 FROM b
  ON CONFLICT (userid, km_bianhao, shouzhi, yue) DO UPDATE SET jine=ROUND(s.jine+excluded.jine, 2), shu=s.shu+1;
INSERT INTO yonghu.rizhi (yhid, lid, ygid, neirong) VALUES (1, 2, :emp, '零售单');
UPDATE dian.ygyeji SET shu=shu+:qty, jine=ROUND(jine+:cents::numeric / 100, 2) WHERE ygid=:emp AND userid=1;
UPDATE dian.bianhao SET bianhao=bianhao+1 WHERE lei='零售单' AND userid=1;
END;
