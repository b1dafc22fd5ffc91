-- A 10-line purchase receipt: the rows the posting writes, one statement a
-- table (a table's month rows with the rows they sum), in one transaction.
-- pgbench -n -M prepared -f receipt.sql -D spid0=.. -D wh=.. -D held=..
--   -D clients=N -D ck=.. -D sup1=.. -D emp1=.. -D yue=YYYYMM (bench/limits.sh sets them)
-- Each client posts its own share of the first warehouse's products, for
-- its own supplier and handler, as the four tills of bench_posting do.
--@lines 10 20
\set sup :sup1 + :client_id
\set emp :emp1 + :client_id
BEGIN;
UPDATE dian.kucun AS t SET kucun=t.kucun+v.q, zonge=ROUND(t.zonge+v.jine, 2), jia=v.jia
  FROM @LINES@ WHERE t.userid=1 AND t.spid=v.spid;
UPDATE dian.ckkucun AS t SET kucun=t.kucun+v.q, zonge=ROUND(t.zonge+v.jine, 2), jia=v.jia
  FROM @LINES@ WHERE t.userid=1 AND t.ckid=:ck AND t.spid=v.spid;
INSERT INTO dian.djjintui (userid, bianhao, lei, dwid, ygid1, ckid, spid, shu, jia, jine, yfu, yfud, ygid2, guozang)
  SELECT 1, 'LIM-' || pg_current_xact_id(), '进货单', :sup, :emp, :ck, v.spid, v.q, v.jia, v.jine, :cents::numeric / 100, :cents::numeric / 100, :emp, '过'
  FROM @LINES@;
WITH m AS (INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, ckid, ruku, jia, jine, bdjine)
    SELECT 1, 'LIM-' || pg_current_xact_id(), v.spid, '进货单', :ck, v.q, v.jia, v.jine, v.jine FROM @LINES@
    RETURNING spmxid, spid, ruku, jine)
INSERT INTO dian.spmingxiyue AS s (userid, spid, ckid, yue, ruku, rujine, shoumxid, momxid)
  SELECT 1, m.spid, w.ckid, :yue, m.ruku, m.jine, m.spmxid, m.spmxid FROM m, (VALUES (:ck::bigint), (0)) AS w(ckid)
  ON CONFLICT (userid, spid, ckid, yue) DO UPDATE SET ruku=ROUND(s.ruku+excluded.ruku, 4), rujine=ROUND(s.rujine+excluded.rujine, 2),
    shoumxid=LEAST(s.shoumxid, excluded.shoumxid), momxid=GREATEST(s.momxid, excluded.momxid);
--@include booked.sql KIND=进货单 DIR=支出 CODE=Z003 PARTNER=:sup
UPDATE dian.danwei SET yfu=ROUND(yfu+:cents::numeric / 100, 2), yfud=ROUND(yfud+:cents::numeric / 100, 2) WHERE dwid=:sup AND userid=1;
UPDATE dian.bianhao SET bianhao=bianhao+1 WHERE lei='进货单' AND userid=1;
END;
