-- The bill tables as far as the tool reads and writes them, empty; every bill database of the
-- demo, the tests and the benchmarks starts from this file. Ids and user ids are Big5 bytes:
-- 30 holds the longest the tests store (28 bytes, an id that is a whole second statement).
-- One statement a line, no COMMIT: test code runs each in a transaction of its own.
CREATE TABLE sal_master (masterbillid VARCHAR(30), chg_user VARCHAR(30));
CREATE TABLE sal_temp (masterbillid VARCHAR(30), tran_check CHAR(1), state VARCHAR(10));
CREATE INDEX sal_temp_bill ON sal_temp (masterbillid);
