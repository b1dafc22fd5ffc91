-- What a sold line writes beside its own row (sale.sql, counter.sql): stock out at
-- the average, movements and their months, detail row, cost row at the product's
-- last purchase price, the product's, store's and year's sales totals.
UPDATE dian.kucun AS t SET kucun=t.kucun-v.q, zonge=ROUND(t.jia*(t.kucun-v.q), 2)
  FROM @LINES@ WHERE t.userid=1 AND t.spid=v.spid;
UPDATE dian.ckkucun AS t SET kucun=t.kucun-v.q, zonge=ROUND(t.jia*(t.kucun-v.q), 2)
  FROM @LINES@ WHERE t.userid=1 AND t.ckid=:ck AND t.spid=v.spid;
WITH m AS (INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, ckid, chuku, jia, jine, bdjine)
    SELECT 1, 'LIM-' || pg_current_xact_id(), v.spid, '@KIND@', :ck, v.q, v.jia, v.jine, -v.jine FROM @LINES@
    RETURNING spmxid, spid, chuku, jine)
INSERT INTO dian.spmingxiyue AS s (userid, spid, ckid, yue, chuku, chujine, shoumxid, momxid)
  SELECT 1, m.spid, w.ckid, :yue, m.chuku, m.jine, m.spmxid, m.spmxid FROM m, (VALUES (:ck::bigint), (0)) AS w(ckid)
  ON CONFLICT (userid, spid, ckid, yue) DO UPDATE SET chuku=ROUND(s.chuku+excluded.chuku, 4), chujine=ROUND(s.chujine+excluded.chujine, 2),
    shoumxid=LEAST(s.shoumxid, excluded.shoumxid), momxid=GREATEST(s.momxid, excluded.momxid);
INSERT INTO dian.spxsmingxi (userid, spid, lei, bianhao, did, ygid1, fsid, ckid, dwid, xiaoshou, jine, jine2)
  SELECT 1, v.spid, '@KIND@', 'LIM-' || pg_current_xact_id(), :did, :emp, :fsid, :ck, @PARTNER@, v.q, v.jine, :cents::numeric / 100 FROM @LINES@;
INSERT INTO dian.spxschengben (userid, spid, lei, bianhao, did, ygid, jine, jinjia, maoli, maolilv)
  SELECT 1, v.spid, '@KIND@', 'LIM-' || pg_current_xact_id(), :did, :emp, v.jine, c.jinjia, v.jine - c.jinjia,
    CASE WHEN v.jine = 0 THEN 0 ELSE ROUND((v.jine - c.jinjia) / v.jine * 100, 2) END
  FROM @LINES@ CROSS JOIN LATERAL (SELECT ROUND(v.q * coalesce((SELECT jia FROM dian.djjintui WHERE userid=1 AND spid=v.spid
    AND lei='进货单' AND guozang='过' ORDER BY djjtid DESC LIMIT 1), 0), 2) AS jinjia) AS c;
INSERT INTO dian.spxs AS t (userid, spid, shu, junjia, jine) SELECT 1, v.spid, v.q, v.jia, v.jine FROM @LINES@
  ON CONFLICT (userid, spid) DO UPDATE SET shu=t.shu+excluded.shu, jine=t.jine+excluded.jine,
    junjia=CASE WHEN t.shu+excluded.shu=0 THEN 0 ELSE (t.jine+excluded.jine)/(t.shu+excluded.shu) END;
INSERT INTO dian.spxsdian AS t (userid, spid, did, shu, junjia, jine) SELECT 1, v.spid, :did, v.q, v.jia, v.jine FROM @LINES@
  ON CONFLICT (userid, spid, did) DO UPDATE SET shu=t.shu+excluded.shu, jine=t.jine+excluded.jine,
    junjia=CASE WHEN t.shu+excluded.shu=0 THEN 0 ELSE (t.jine+excluded.jine)/(t.shu+excluded.shu) END;
INSERT INTO dian.spxsfenxi AS t (userid, spid, nian, nshu, njine, @MQ@, @MA@) SELECT 1, v.spid, :year, v.q, v.jine, v.q, v.jine FROM @LINES@
  ON CONFLICT (userid, spid, nian) DO UPDATE SET nshu=t.nshu+excluded.nshu, njine=t.njine+excluded.njine,
    @MQ@=t.@MQ@+excluded.@MQ@, @MA@=t.@MA@+excluded.@MA@;
