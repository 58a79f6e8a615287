-- Sample bills for the demo database. Written here in UTF-8 for reading; the demo script
-- converts it to code page 950 (Big5) before loading, as the sales system stores its text,
-- after the tables of bill-schema.sql.
-- The demo user is 王小明; the other users are 李大華 and S002.

-- Pending for 王小明 through his own unconfirmed changes.
INSERT INTO sal_master (masterbillid, chg_user) VALUES ('銷20261201001', '王小明');
INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('銷20261201001', NULL, 'INSERT');
INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('銷20261201001', NULL, 'UPDATE');
INSERT INTO sal_master (masterbillid, chg_user) VALUES ('銷20261202003', '王小明');
INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('銷20261202003', NULL, 'UPDATE');
INSERT INTO sal_master (masterbillid, chg_user) VALUES ('許20261203002', '王小明');
INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('許20261203002', NULL, 'INSERT');
INSERT INTO sal_master (masterbillid, chg_user) VALUES ('S20261204001', '王小明');
INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('S20261204001', 'Y', 'INSERT');
INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('S20261204001', NULL, 'UPDATE');

-- Already confirmed by 王小明: not listed.
INSERT INTO sal_master (masterbillid, chg_user) VALUES ('銷20261130007', '王小明');
INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('銷20261130007', 'Y', 'INSERT');
INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('銷20261130007', 'Y', 'UPDATE');

-- Deleted bills that were never sent as inserted: listed for every user.
INSERT INTO sal_master (masterbillid, chg_user) VALUES ('銷20261125004', '李大華');
INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('銷20261125004', 'Y', 'DELETE');
INSERT INTO sal_master (masterbillid, chg_user) VALUES ('S20261126002', 'S002');
INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('S20261126002', NULL, 'DELETE');

-- Other users' unconfirmed changes: not listed for 王小明.
INSERT INTO sal_master (masterbillid, chg_user) VALUES ('銷20261205001', '李大華');
INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('銷20261205001', NULL, 'UPDATE');
INSERT INTO sal_master (masterbillid, chg_user) VALUES ('S20261205002', 'S002');
INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('S20261205002', NULL, 'INSERT');

-- Deleted after being inserted, by another user: not listed for 王小明.
INSERT INTO sal_master (masterbillid, chg_user) VALUES ('銷20261206001', '李大華');
INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('銷20261206001', NULL, 'INSERT');
INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('銷20261206001', NULL, 'DELETE');
COMMIT;
