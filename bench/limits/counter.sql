-- A 5-line counter sale to a walk-in customer (1 to 3 units a line): the
-- rows the checkout posts, one statement a table, in one transaction: the
-- lines with the sale's money, what a sold line writes (as in sale.sql),
-- journal, ledger and its month, log, the handler's figures, the counter last.
-- Variables as in sale.sql.
--@lines 5 3
\set emp :emp1 + :client_id
BEGIN;
INSERT INTO dian.djlinshou (userid, bianhao, did, ygid1, ckid, spid, shu, zhekou, jia, jine, ssjine, skjine, fsid, ygid2, guozang)
  SELECT 1, 'LIM-' || pg_current_xact_id(), :did, :emp, :ck, v.spid, v.q, 100, v.jia, v.jine, :cents::numeric / 100, :cents::numeric / 100, :fsid, :emp, '过'
  FROM @LINES@;
--@include sold.sql KIND=零售单 PARTNER=0
--@include booked.sql KIND=零售单 DIR=收入 CODE=S001 PARTNER=0
UPDATE dian.ygyeji SET shu=shu+:qty, jine=ROUND(jine+:cents::numeric / 100, 2) WHERE ygid=:emp AND userid=1;
UPDATE dian.bianhao SET bianhao=bianhao+1 WHERE lei='零售单' AND userid=1;
END;
