-- host/db/schema.sql: every table of the outbound module and of the host around it, SQLite dialect.
--
-- Rules kept throughout:
--   * every char(n) column is TEXT COLLATE RTRIM, so 'A ' = 'A' in every comparison, index and
--     join: the module treats a blank-only text as empty (free weight-memo lines) and ids as equal
--     whatever trailing blanks they carry. The width n is noted beside the column; the data views
--     enforce it, the database does not.
--   * decimal(s) is REAL, rounded to s places when read; datetime is TEXT 'yyyy-mm-dd hh:mm:ss';
--     long is INTEGER; an identity is INTEGER PRIMARY KEY AUTOINCREMENT, read back after insert.
--   * no foreign keys: the module checks its references itself (space check, inner joins).

-- ===================================================================================== bills

-- Outbound bill head. billid "OS"+yymmdd+counter is drawn by the program.
CREATE TABLE b_outstock (
  billid          TEXT COLLATE RTRIM NOT NULL PRIMARY KEY,  -- char(20)
  order_id        TEXT COLLATE RTRIM,   -- char(20), = b_outorder.billid
  customer        TEXT COLLATE RTRIM,   -- char(20), c_customer.id
  start_place     TEXT COLLATE RTRIM,   -- char(10)
  end_place       TEXT COLLATE RTRIM,   -- char(10)
  sort_id         TEXT COLLATE RTRIM,   -- char(30)
  sort_man        TEXT COLLATE RTRIM,   -- char(10), c_employee.id
  sort_time       TEXT,                 -- datetime
  check_man       TEXT COLLATE RTRIM,   -- char(10), c_user.id
  check_time      TEXT,                 -- datetime
  pick_type       TEXT COLLATE RTRIM,   -- char(1): 1 collected, 2 delivered
  accept_customer TEXT COLLATE RTRIM,   -- char(30), consignee, c_customer.id
  lay_place       TEXT COLLATE RTRIM,   -- char(80)
  pick_man2       TEXT COLLATE RTRIM,   -- char(20)
  pick_corp       TEXT COLLATE RTRIM,   -- char(80)
  truck_no        TEXT COLLATE RTRIM,   -- char(50)
  truck_type      TEXT COLLATE RTRIM,   -- char(1): 1..4
  driver          TEXT COLLATE RTRIM,   -- char(20)
  driver_no       TEXT COLLATE RTRIM,   -- char(30)
  driver_phone    TEXT COLLATE RTRIM,   -- char(30)
  operator        TEXT COLLATE RTRIM,   -- char(10), c_user.id
  operate_time    TEXT,                 -- datetime
  out_time        TEXT,                 -- datetime
  pay_type        TEXT COLLATE RTRIM,   -- char(1): 1 cheque, 2 cash
  status          TEXT COLLATE RTRIM,   -- char(1): 1 notice, 2 prepared, 3 picked, 4 confirmed, 9 completed, 0 void
  memo            TEXT COLLATE RTRIM,   -- char(255)
  if_pay_later    TEXT COLLATE RTRIM,   -- char(1)
  if_pay_now      TEXT COLLATE RTRIM,   -- char(1)
  pick_phone      TEXT COLLATE RTRIM,   -- char(30)
  pick_plan_time  TEXT,                 -- datetime
  if_manu_fee     TEXT COLLATE RTRIM,   -- char(1)
  manu_request    TEXT COLLATE RTRIM    -- char(255)
);
CREATE INDEX b_outstock_order_id ON b_outstock (order_id);
CREATE INDEX b_outstock_status ON b_outstock (status);
-- The bill lists of one status, newest bill first, read in this order without a sort.
CREATE INDEX b_outstock_status_billid ON b_outstock (status, billid);

-- Outbound bill lines.
CREATE TABLE b_outstock_detail (
  outstock_id   TEXT COLLATE RTRIM,     -- char(20), = b_outstock.billid
  detail_id     INTEGER PRIMARY KEY AUTOINCREMENT,  -- decimal(0), identity
  materiel_code TEXT COLLATE RTRIM,     -- char(30)
  space_id      TEXT COLLATE RTRIM,     -- char(20), c_space.id
  unit_id       TEXT COLLATE RTRIM,     -- char(3), c_unit.unit_id
  amount_plan   REAL,                   -- decimal(4)
  weight_plan   REAL,                   -- decimal(4), tonnes
  volume_plan   REAL,                   -- decimal(4), cubic metres
  amount_fact   REAL,                   -- decimal(4)
  weight_fact   REAL,                   -- decimal(4)
  volume_fact   REAL,                   -- decimal(4)
  card_id       TEXT COLLATE RTRIM,     -- char(50)
  unit_status   TEXT COLLATE RTRIM,     -- char(10), packaging: a c_unit.unit_id
  batch_no      TEXT COLLATE RTRIM,     -- char(30)
  memo          TEXT COLLATE RTRIM,     -- char(255)
  spec          TEXT COLLATE RTRIM,     -- char(30)
  truck_no      TEXT COLLATE RTRIM      -- char(50)
);
CREATE INDEX b_outstock_detail_outstock_id ON b_outstock_detail (outstock_id);
CREATE INDEX b_outstock_detail_materiel_code ON b_outstock_detail (materiel_code);

-- Container numbers of a bill. No unique key: rows of one bill are told apart by all three
-- columns as retrieved, and the container save itself refuses a number twice in one bill.
CREATE TABLE b_outstock_container (
  billid      TEXT COLLATE RTRIM NOT NULL,  -- char(20), = b_outstock.billid
  containerid TEXT COLLATE RTRIM,           -- char(30)
  ctype       TEXT COLLATE RTRIM            -- char(30), c_container_type.ctype
);
CREATE INDEX b_outstock_container_billid ON b_outstock_container (billid, containerid);

-- ============================================================================== weight memos

-- Weight-memo head, one per memo of a bill.
CREATE TABLE b_weight_memo_out (
  order_id     TEXT COLLATE RTRIM,            -- char(20)
  outstock_id  TEXT COLLATE RTRIM NOT NULL,   -- char(20)
  spec         TEXT COLLATE RTRIM,            -- char(30)
  weight_total REAL,                          -- decimal(4)
  amount_total REAL,                          -- decimal(4)
  truck_no     TEXT COLLATE RTRIM,            -- char(50)
  deliver_corp TEXT COLLATE RTRIM,            -- char(50)
  memo_id      TEXT COLLATE RTRIM NOT NULL,   -- char(20)
  customercol1  TEXT COLLATE RTRIM,           -- char(50) each, customercol1..10
  customercol2  TEXT COLLATE RTRIM,
  customercol3  TEXT COLLATE RTRIM,
  customercol4  TEXT COLLATE RTRIM,
  customercol5  TEXT COLLATE RTRIM,
  customercol6  TEXT COLLATE RTRIM,
  customercol7  TEXT COLLATE RTRIM,
  customercol8  TEXT COLLATE RTRIM,
  customercol9  TEXT COLLATE RTRIM,
  customercol10 TEXT COLLATE RTRIM,
  memo         TEXT COLLATE RTRIM,            -- char(255)
  PRIMARY KEY (outstock_id, memo_id)
);
CREATE INDEX b_weight_memo_out_memo_id ON b_weight_memo_out (memo_id);

-- Weight-memo lines, made on the inbound side; free while outstock_id is empty (blanks ignored).
CREATE TABLE b_weight_memo_detail (
  detail_id     INTEGER PRIMARY KEY AUTOINCREMENT,  -- decimal(0), identity
  instock_id    TEXT COLLATE RTRIM,     -- char(20)
  memo_in       TEXT COLLATE RTRIM,     -- char(20)
  outstock_id   TEXT COLLATE RTRIM,     -- char(20), '' when free
  memo_out      TEXT COLLATE RTRIM,     -- char(20), '' when free
  space_id      TEXT COLLATE RTRIM,     -- char(20)
  materiel_code TEXT COLLATE RTRIM,     -- char(30)
  batch_no      TEXT COLLATE RTRIM,     -- char(30)
  unit_id       TEXT COLLATE RTRIM,     -- char(10)
  col1  TEXT COLLATE RTRIM,             -- char(50) each, col1..col20
  col2  TEXT COLLATE RTRIM,
  col3  TEXT COLLATE RTRIM,
  col4  TEXT COLLATE RTRIM,
  col5  TEXT COLLATE RTRIM,
  col6  TEXT COLLATE RTRIM,
  col7  TEXT COLLATE RTRIM,
  col8  TEXT COLLATE RTRIM,
  col9  TEXT COLLATE RTRIM,
  col10 TEXT COLLATE RTRIM,
  col11 TEXT COLLATE RTRIM,
  col12 TEXT COLLATE RTRIM,
  col13 TEXT COLLATE RTRIM,
  col14 TEXT COLLATE RTRIM,
  col15 TEXT COLLATE RTRIM,
  col16 TEXT COLLATE RTRIM,
  col17 TEXT COLLATE RTRIM,
  col18 TEXT COLLATE RTRIM,
  col19 TEXT COLLATE RTRIM,
  col20 TEXT COLLATE RTRIM
);
CREATE INDEX b_weight_memo_detail_outstock_id ON b_weight_memo_detail (outstock_id, memo_out);
CREATE INDEX b_weight_memo_detail_memo_out ON b_weight_memo_detail (memo_out);
CREATE INDEX b_weight_memo_detail_materiel ON b_weight_memo_detail (materiel_code, batch_no);

-- ============================================================================ client orders

-- The client's outbound order (read only for the module). Head columns are those the order
-- copy takes into a bill, with the widths of the bill columns they go to.
CREATE TABLE b_outorder (
  billid          TEXT COLLATE RTRIM NOT NULL PRIMARY KEY,  -- char(20)
  customer_billid TEXT COLLATE RTRIM,   -- char(30), the client's own order number
  customer        TEXT COLLATE RTRIM,   -- char(20), c_customer.id
  order_time      TEXT,                 -- datetime
  valid_period    INTEGER,              -- long, days from the date of order_time
  truck_type      TEXT COLLATE RTRIM,   -- char(1)
  pick_man        TEXT COLLATE RTRIM,   -- char(20), goes to b_outstock.pick_man2
  pick_corp       TEXT COLLATE RTRIM,   -- char(80)
  truck_no        TEXT COLLATE RTRIM,   -- char(50)
  driver          TEXT COLLATE RTRIM,   -- char(20)
  driver_phone    TEXT COLLATE RTRIM,   -- char(30)
  if_pay_now      TEXT COLLATE RTRIM,   -- char(1)
  pay_type        TEXT COLLATE RTRIM,   -- char(1)
  memo            TEXT COLLATE RTRIM,   -- char(255)
  if_manu_fee     TEXT COLLATE RTRIM,   -- char(1)
  manu_request    TEXT COLLATE RTRIM    -- char(255)
);
CREATE INDEX b_outorder_customer ON b_outorder (customer);

-- Host table: the order's lines, with what the order copy takes into bill lines.
CREATE TABLE b_outorder_detail (
  detail_id     INTEGER PRIMARY KEY AUTOINCREMENT,
  billid        TEXT COLLATE RTRIM NOT NULL,  -- char(20), = b_outorder.billid
  materiel_code TEXT COLLATE RTRIM,     -- char(30)
  batch_no      TEXT COLLATE RTRIM,     -- char(30)
  spec          TEXT COLLATE RTRIM,     -- char(30)
  unit_id       TEXT COLLATE RTRIM,     -- char(3)
  amount        REAL,                   -- decimal(4)
  weight        REAL,                   -- decimal(4), tonnes
  volume        REAL,                   -- decimal(4), cubic metres
  truck_no      TEXT COLLATE RTRIM,     -- char(50)
  memo          TEXT COLLATE RTRIM      -- char(255)
);
CREATE INDEX b_outorder_detail_billid ON b_outorder_detail (billid);

-- Host table: the order's container numbers.
CREATE TABLE b_outorder_container (
  billid      TEXT COLLATE RTRIM NOT NULL,  -- char(20), = b_outorder.billid
  containerid TEXT COLLATE RTRIM,           -- char(30)
  ctype       TEXT COLLATE RTRIM            -- char(30)
);
CREATE INDEX b_outorder_container_billid ON b_outorder_container (billid);

-- ===================================================================================== stock

-- Stock on spaces. stock_id, lock_num and lock_weight are the host's: the stock operations
-- keep the locked part beside the on-hand part (stock_num, stock_weight); stock_weight and
-- lock_weight hold the volume for goods charged by volume.
CREATE TABLE b_stock_sum (
  stock_id      INTEGER PRIMARY KEY AUTOINCREMENT,
  space_id      TEXT COLLATE RTRIM NOT NULL,  -- char(20), c_space.id
  materiel_code TEXT COLLATE RTRIM NOT NULL,  -- char(20)
  batchno       TEXT COLLATE RTRIM,     -- char(30)
  spec          TEXT COLLATE RTRIM,     -- char(50)
  unit_id       TEXT COLLATE RTRIM,     -- char(10)
  stock_num     REAL NOT NULL DEFAULT 0,  -- decimal(4), on hand
  stock_weight  REAL NOT NULL DEFAULT 0,  -- decimal(4), on hand
  lock_num      REAL NOT NULL DEFAULT 0,  -- decimal(4), locked for outbound bills
  lock_weight   REAL NOT NULL DEFAULT 0   -- decimal(4), locked for outbound bills
);
CREATE INDEX b_stock_sum_materiel_code ON b_stock_sum (materiel_code, batchno, spec);
CREATE INDEX b_stock_sum_space_id ON b_stock_sum (space_id);

-- =============================================================================== master data

-- Clients. if_check "1": bills go through confirmation; "0": picking confirms at once.
CREATE TABLE c_customer (
  id       TEXT COLLATE RTRIM NOT NULL PRIMARY KEY,  -- char(20)
  name     TEXT COLLATE RTRIM,   -- char(100)
  if_check TEXT COLLATE RTRIM    -- char(1)
);

-- Materials. fee_unit "001": charged by weight; any other value: by volume.
CREATE TABLE c_materiel (
  materiel_code    TEXT COLLATE RTRIM NOT NULL PRIMARY KEY,  -- char(30)
  materiel_name_cn TEXT COLLATE RTRIM,  -- char(100)
  fee_unit         TEXT COLLATE RTRIM,  -- char(3)
  customer         TEXT COLLATE RTRIM   -- char(20), the owning client, c_customer.id
);
CREATE INDEX c_materiel_customer ON c_materiel (customer);

-- Host table: quantity units.
CREATE TABLE c_unit (
  unit_id   TEXT COLLATE RTRIM NOT NULL PRIMARY KEY,  -- char(10)
  unit_name TEXT COLLATE RTRIM   -- char(50)
);

-- Host table: conversion factors, the weight (tonnes) and volume (cubic metres) of ONE unit of
-- a material; read by f_unit_conversion with "001" (weight) or "002" (volume).
CREATE TABLE c_materiel_unit (
  materiel_code TEXT COLLATE RTRIM NOT NULL,  -- char(30)
  unit_id       TEXT COLLATE RTRIM NOT NULL,  -- char(10)
  weight        REAL,                         -- decimal(6)
  volume        REAL,                         -- decimal(6)
  PRIMARY KEY (materiel_code, unit_id)
);

-- Warehouses.
CREATE TABLE c_warehouse (
  id   TEXT COLLATE RTRIM NOT NULL PRIMARY KEY,  -- char(10)
  name TEXT COLLATE RTRIM   -- char(100)
);

-- Sections of a warehouse; customer names the client the section is kept for (null: anyone).
CREATE TABLE c_section (
  id        TEXT COLLATE RTRIM NOT NULL PRIMARY KEY,  -- char(20)
  name      TEXT COLLATE RTRIM,   -- char(100)
  warehouse TEXT COLLATE RTRIM,   -- char(10), c_warehouse.id
  customer  TEXT COLLATE RTRIM    -- char(20), c_customer.id
);
CREATE INDEX c_section_warehouse ON c_section (warehouse);

-- Storage spaces, with their place and size on the section's floor plan (metres).
CREATE TABLE c_space (
  id         TEXT COLLATE RTRIM NOT NULL PRIMARY KEY,  -- string 20
  barcode    TEXT COLLATE RTRIM,   -- string 100
  name       TEXT COLLATE RTRIM,   -- string 100
  type       TEXT COLLATE RTRIM,   -- string 1
  section_id TEXT COLLATE RTRIM,   -- string 20, c_section.id
  length     REAL,                 -- decimal(2)
  width      REAL,                 -- decimal(2)
  height     REAL,                 -- decimal(2)
  xpos       REAL,                 -- decimal(2)
  ypos       REAL,                 -- decimal(2)
  if_lock    TEXT COLLATE RTRIM,   -- string 1: "1" locked, "0" free
  memo       TEXT COLLATE RTRIM    -- string 255
);
CREATE INDEX c_space_section_id ON c_space (section_id);

-- Host table: warehouse staff (pickers), shown through dddw_employee.
CREATE TABLE c_employee (
  id   TEXT COLLATE RTRIM NOT NULL PRIMARY KEY,  -- char(10)
  name TEXT COLLATE RTRIM   -- char(50)
);

-- Host table: the program's users (login ids), shown through dddw_right_user. pass_hash is the
-- login's salted slow hash as libsodium's crypto_pwhash_str writes it (algorithm, limits, salt and
-- hash in one text), never the password; NULL until the administrator sets one.
CREATE TABLE c_user (
  id        TEXT COLLATE RTRIM NOT NULL PRIMARY KEY,  -- char(10)
  name      TEXT COLLATE RTRIM,   -- char(50)
  pass_hash TEXT                  -- crypto_pwhash_str text; NULL: no password yet
);

-- Host table: the warehouse's own settings, one row (id 1), read by every clerk's program so all
-- agree. reverse_user_id is the one login entitled to reverse completed bills; NULL or blank:
-- nobody. The demo data names its user; a settings file's value fills it only while it is empty.
CREATE TABLE c_setting (
  id              INTEGER NOT NULL PRIMARY KEY CHECK (id = 1),
  reverse_user_id TEXT COLLATE RTRIM   -- char(10), c_user.id
);
INSERT INTO c_setting (id, reverse_user_id) VALUES (1, NULL);

-- Host table: container types offered by dddw_container.
CREATE TABLE c_container_type (
  ctype TEXT COLLATE RTRIM NOT NULL PRIMARY KEY  -- char(30)
);

-- ====================================================================================== fees

-- Host table: a fee bill. Its receivables join it on equal billid.
CREATE TABLE f_fee (
  billid   TEXT COLLATE RTRIM NOT NULL PRIMARY KEY,  -- char(20)
  customer TEXT COLLATE RTRIM,   -- char(20), c_customer.id
  fee_time TEXT,                 -- datetime
  operator TEXT COLLATE RTRIM,   -- char(10), c_user.id
  memo     TEXT COLLATE RTRIM    -- char(255)
);

-- Host table: what a client owes for an outbound bill (relate_billid = b_outstock.billid).
CREATE TABLE f_fee_recievable (
  detail_id     INTEGER PRIMARY KEY AUTOINCREMENT,
  billid        TEXT COLLATE RTRIM,   -- char(20), = f_fee.billid
  relate_billid TEXT COLLATE RTRIM,   -- char(20), = b_outstock.billid
  fee_name      TEXT COLLATE RTRIM,   -- char(50)
  amount        REAL                  -- decimal(2), money
);
CREATE INDEX f_fee_recievable_relate_billid ON f_fee_recievable (relate_billid);
CREATE INDEX f_fee_recievable_billid ON f_fee_recievable (billid);

-- Host table: money received against a receivable.
CREATE TABLE f_fee_recieve (
  detail_id     INTEGER PRIMARY KEY AUTOINCREMENT,
  recievable_id INTEGER,              -- = f_fee_recievable.detail_id
  amount        REAL,                 -- decimal(2), money
  recieve_time  TEXT,                 -- datetime
  operator      TEXT COLLATE RTRIM    -- char(10), c_user.id
);
CREATE INDEX f_fee_recieve_recievable_id ON f_fee_recieve (recievable_id);
