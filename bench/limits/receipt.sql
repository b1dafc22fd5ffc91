-- A 10-line purchase receipt: the rows the posting writes, one statement a
-- table (a table's month rows with the rows they sum), in one transaction.
-- pgbench -n -M prepared -f receipt.sql -D spid0=.. -D wh=.. -D held=..
--   -D clients=N -D ck=.. -D sup1=.. -D emp1=.. -D yue=YYYYMM (bench/limits.sh sets them)
-- Each client posts its own share of the first warehouse's products, for
-- its own supplier and handler, as the four tills of bench_posting do.
\set span :held / :clients
\set step :span / 10
\set k0 :client_id * :span
\set p1 :spid0 + :wh * (:k0 + random(0, :step - 1))
\set p2 :spid0 + :wh * (:k0 + 1 * :step + random(0, :step - 1))
\set p3 :spid0 + :wh * (:k0 + 2 * :step + random(0, :step - 1))
\set p4 :spid0 + :wh * (:k0 + 3 * :step + random(0, :step - 1))
\set p5 :spid0 + :wh * (:k0 + 4 * :step + random(0, :step - 1))
\set p6 :spid0 + :wh * (:k0 + 5 * :step + random(0, :step - 1))
\set p7 :spid0 + :wh * (:k0 + 6 * :step + random(0, :step - 1))
\set p8 :spid0 + :wh * (:k0 + 7 * :step + random(0, :step - 1))
\set p9 :spid0 + :wh * (:k0 + 8 * :step + random(0, :step - 1))
\set p10 :spid0 + :wh * (:k0 + 9 * :step + random(0, :step - 1))
\set q1 random(1, 20)
\set q2 random(1, 20)
\set q3 random(1, 20)
\set q4 random(1, 20)
\set q5 random(1, 20)
\set q6 random(1, 20)
\set q7 random(1, 20)
\set q8 random(1, 20)
\set q9 random(1, 20)
\set q10 random(1, 20)
\set c1 random(100, 5000)
\set c2 random(100, 5000)
\set c3 random(100, 5000)
\set c4 random(100, 5000)
\set c5 random(100, 5000)
\set c6 random(100, 5000)
\set c7 random(100, 5000)
\set c8 random(100, 5000)
\set c9 random(100, 5000)
\set c10 random(100, 5000)
\set cents :q1 * :c1 + :q2 * :c2 + :q3 * :c3 + :q4 * :c4 + :q5 * :c5 + :q6 * :c6 + :q7 * :c7 + :q8 * :c8 + :q9 * :c9 + :q10 * :c10
\set qty :q1 + :q2 + :q3 + :q4 + :q5 + :q6 + :q7 + :q8 + :q9 + :q10
\set sup :sup1 + :client_id
\set emp :emp1 + :client_id
BEGIN;
UPDATE dian.kucun AS t SET kucun=t.kucun+v.q, zonge=ROUND(t.zonge+v.jine, 2), jia=v.jia
  FROM (SELECT spid, q, c / 100 AS jia, q * c / 100 AS jine FROM unnest(ARRAY[:p1,:p2,:p3,:p4,:p5,:p6,:p7,:p8,:p9,:p10]::bigint[], ARRAY[:q1,:q2,:q3,:q4,:q5,:q6,:q7,:q8,:q9,:q10]::numeric[], ARRAY[:c1,:c2,:c3,:c4,:c5,:c6,:c7,:c8,:c9,:c10]::numeric[]) AS u(spid, q, c)) AS v WHERE t.userid=1 AND t.spid=v.spid;
UPDATE dian.ckkucun AS t SET kucun=t.kucun+v.q, zonge=ROUND(t.zonge+v.jine, 2), jia=v.jia
  FROM (SELECT spid, q, c / 100 AS jia, q * c / 100 AS jine FROM unnest(ARRAY[:p1,:p2,:p3,:p4,:p5,:p6,:p7,:p8,:p9,:p10]::bigint[], ARRAY[:q1,:q2,:q3,:q4,:q5,:q6,:q7,:q8,:q9,:q10]::numeric[], ARRAY[:c1,:c2,:c3,:c4,:c5,:c6,:c7,:c8,:c9,:c10]::numeric[]) AS u(spid, q, c)) AS v WHERE t.userid=1 AND t.ckid=:ck AND t.spid=v.spid;
INSERT INTO dian.djjintui (userid, bianhao, lei, dwid, ygid1, ckid, spid, shu, jia, jine, yfu, yfud, ygid2, guozang)
  SELECT 1, 'LIM-' || pg_current_xact_id(), '进货单', :sup, :emp, :ck, v.spid, v.q, v.jia, v.jine, :cents::numeric / 100, :cents::numeric / 100, :emp, '过'
  FROM (SELECT spid, q, c / 100 AS jia, q * c / 100 AS jine FROM unnest(ARRAY[:p1,:p2,:p3,:p4,:p5,:p6,:p7,:p8,:p9,:p10]::bigint[], ARRAY[:q1,:q2,:q3,:q4,:q5,:q6,:q7,:q8,:q9,:q10]::numeric[], ARRAY[:c1,:c2,:c3,:c4,:c5,:c6,:c7,:c8,:c9,:c10]::numeric[]) AS u(spid, q, c)) AS v;
WITH m AS (INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, ckid, ruku, jia, jine, bdjine)
    SELECT 1, 'LIM-' || pg_current_xact_id(), v.spid, '进货单', :ck, v.q, v.jia, v.jine, v.jine FROM (SELECT spid, q, c / 100 AS jia, q * c / 100 AS jine FROM unnest(ARRAY[:p1,:p2,:p3,:p4,:p5,:p6,:p7,:p8,:p9,:p10]::bigint[], ARRAY[:q1,:q2,:q3,:q4,:q5,:q6,:q7,:q8,:q9,:q10]::numeric[], ARRAY[:c1,:c2,:c3,:c4,:c5,:c6,:c7,:c8,:c9,:c10]::numeric[]) AS u(spid, q, c)) AS v
    RETURNING spmxid, spid, ruku, jine)
INSERT INTO dian.spmingxiyue AS s (userid, spid, ckid, yue, ruku, rujine, shoumxid, momxid)
  SELECT 1, m.spid, w.ckid, :yue, m.ruku, m.jine, m.spmxid, m.spmxid FROM m, (VALUES (:ck::bigint), (0)) AS w(ckid)
  ON CONFLICT (userid, spid, ckid, yue) DO UPDATE SET ruku=ROUND(s.ruku+excluded.ruku, 4), rujine=ROUND(s.rujine+excluded.rujine, 2),
    shoumxid=LEAST(s.shoumxid, excluded.shoumxid), momxid=GREATEST(s.momxid, excluded.momxid);
INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, jine, jine2)
  VALUES (1, 'LIM-' || pg_current_xact_id(), :sup, '进货单', :emp, :emp, :cents::numeric / 100, :cents::numeric / 100);
WITH b AS (INSERT INTO dian.mingxi (userid, shouzhi, bianhao, lei, km_bianhao, ygid, jine)
    VALUES (1, '支出', 'LIM-' || pg_current_xact_id(), '进货单', 'Z003', :emp, :cents::numeric / 100) RETURNING shouzhi, km_bianhao, jine)
INSERT INTO dian.mingxiyue AS s (userid, shouzhi, km_bianhao, yue, jine, shu) SELECT 1, shouzhi, km_bianhao, :yue, jine, 1 FROM b
  ON CONFLICT (userid, km_bianhao, shouzhi, yue) DO UPDATE SET jine=ROUND(s.jine+excluded.jine, 2), shu=s.shu+1;
INSERT INTO yonghu.rizhi (yhid, lid, ygid, neirong) VALUES (1, 2, :emp, '进货单');
UPDATE dian.danwei SET yfu=ROUND(yfu+:cents::numeric / 100, 2), yfud=ROUND(yfud+:cents::numeric / 100, 2) WHERE dwid=:sup AND userid=1;
UPDATE dian.bianhao SET bianhao=bianhao+1 WHERE lei='进货单' AND userid=1;
END;
