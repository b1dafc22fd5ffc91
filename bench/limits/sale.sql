-- A 10-line sale to a customer: the rows the posting writes, one statement a
-- table (a table's month rows with the rows they sum), in one transaction:
-- the lines, stock out at the average, movements and their months, the
-- detail and cost rows (the product's last purchase price), the product's,
-- store's, year's and customer's sales totals, journal, ledger and its
-- month, log, receivable, the handler's figures, the counter last.
-- Variables as in receipt.sql, and -D cus1=.. -D did=.. -D fsid=.. -D year=YYYY;
-- @MQ@ and @MA@ are the month's columns of the year row (bench/limits.sh).
--@lines 10 20
\set cus :cus1 + :client_id
\set emp :emp1 + :client_id
BEGIN;
INSERT INTO dian.djxiaoshou (userid, bianhao, dwid, did, ygid1, ckid, spid, shu, zhekou, jia, jine, sjine, sjined, ygid2, guozang)
  SELECT 1, 'LIM-' || pg_current_xact_id(), :cus, :did, :emp, :ck, v.spid, v.q, 100, v.jia, v.jine, :cents::numeric / 100, :cents::numeric / 100, :emp, '过'
  FROM @LINES@;
--@include sold.sql KIND=销售单 PARTNER=:cus
INSERT INTO dian.dwxiaoshou AS t (userid, dwid, xiaoshou, jine, shu) VALUES (1, :cus, :qty, :cents::numeric / 100, 1)
  ON CONFLICT (userid, dwid) DO UPDATE SET xiaoshou=t.xiaoshou+excluded.xiaoshou, jine=t.jine+excluded.jine, shu=t.shu+1;
--@include booked.sql KIND=销售单 DIR=收入 CODE=S001 PARTNER=:cus
UPDATE dian.danwei SET yshou=ROUND(yshou+:cents::numeric / 100, 2), yshoud=ROUND(yshoud+:cents::numeric / 100, 2) WHERE dwid=:cus AND userid=1;
UPDATE dian.ygyeji SET shu=shu+:qty, jine=ROUND(jine+:cents::numeric / 100, 2) WHERE ygid=:emp AND userid=1;
UPDATE dian.bianhao SET bianhao=bianhao+1 WHERE lei='销售单' AND userid=1;
END;
