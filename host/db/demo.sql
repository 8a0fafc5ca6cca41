-- host/db/demo.sql: demo data for a clerk to walk the whole outbound workflow, loaded after schema.sql.
--
-- Dates are relative to today (date('now','localtime')), so some orders stay valid and others past
-- their validity whenever the demo is created. Quantities agree with each other: a line's weight or
-- volume is its amount times the factor in c_materiel_unit, and every lock in b_stock_sum is the
-- planned quantity of the lines of bills in status 2, 3 or 4 on that stock row.
-- Stock sits in the owner's section, in a shared section and, once, in another client's section,
-- so the stock chooser shows own and "non-priority" stock.

-- ================================================================================== clients
INSERT INTO c_customer (id, name, if_check) VALUES
  ('C001', '华东电子有限公司', '1'),
  ('C002', '江南钢材贸易公司', '1'),
  ('C003', '北方粮油集团',     '0');   -- picking confirms its bills at once

-- ================================================================================ warehouses
INSERT INTO c_warehouse (id, name) VALUES
  ('W01', '一号仓库'),
  ('W02', '二号仓库');

INSERT INTO c_section (id, name, warehouse, customer) VALUES
  ('S0101', '一号库A区(华东电子)', 'W01', 'C001'),
  ('S0102', '一号库B区(江南钢材)', 'W01', 'C002'),
  ('S0201', '二号库A区(北方粮油)', 'W02', 'C003'),
  ('S0202', '二号库B区(公共)',     'W02', NULL);

-- Ten spaces per section, a grid of five columns and two rows, 4 m by 3 m with 1 m aisles;
-- the B section of a warehouse lies 10 m below its A section on the floor plan.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10),
sec(section_id, prefix, label, y0) AS (VALUES
  ('S0101', 'W1A', '一号库A区', 0.0),
  ('S0102', 'W1B', '一号库B区', 10.0),
  ('S0201', 'W2A', '二号库A区', 0.0),
  ('S0202', 'W2B', '二号库B区', 10.0))
INSERT INTO c_space (id, barcode, name, type, section_id, length, width, height, xpos, ypos,
                     if_lock, memo)
SELECT prefix || '-' || printf('%02d', i), 'SP' || prefix || printf('%02d', i),
       label || printf('%02d', i) || '号位', '1', section_id, 4.0, 3.0, 3.0,
       ((i - 1) % 5) * 5.0, y0 + ((i - 1) / 5) * 4.0, '0', NULL
FROM sec, n;
UPDATE c_space SET if_lock = '1', memo = '货架维修中' WHERE id = 'W2B-10';

-- ===================================================================== units and materials
INSERT INTO c_unit (unit_id, unit_name) VALUES
  ('BOX', '箱'), ('PCS', '件'), ('ROL', '卷'), ('TON', '吨'),
  ('BAG', '袋'), ('DRM', '桶'), ('PAL', '托');

INSERT INTO c_materiel (materiel_code, materiel_name_cn, fee_unit, customer) VALUES
  ('M001', '液晶显示器', '002', 'C001'),
  ('M002', '笔记本电脑', '002', 'C001'),
  ('M003', '电源适配器', '002', 'C001'),
  ('M004', '铜芯电缆',   '001', 'C001'),
  ('M005', '热轧钢卷',   '001', 'C002'),
  ('M006', '冷轧钢板',   '001', 'C002'),
  ('M007', '镀锌钢管',   '001', 'C002'),
  ('M008', '不锈钢带',   '001', 'C002'),
  ('M009', '食用大豆油', '001', 'C003'),
  ('M010', '东北大米',   '001', 'C003'),
  ('M011', '特制面粉',   '001', 'C003'),
  ('M012', '方便面',     '002', 'C003');

-- Weight in tonnes and volume in cubic metres of one unit.
INSERT INTO c_materiel_unit (materiel_code, unit_id, weight, volume) VALUES
  ('M001', 'BOX', 0.012, 0.15),  ('M001', 'PAL', 0.25, 3.0),
  ('M002', 'BOX', 0.005, 0.03),
  ('M003', 'BOX', 0.01, 0.04),   ('M003', 'PCS', 0.0002, 0.001),
  ('M004', 'ROL', 0.5, 0.4),
  ('M005', 'ROL', 20.0, 4.0),    ('M005', 'TON', 1.0, 0.2),
  ('M006', 'PCS', 0.8, 0.1),     ('M006', 'TON', 1.0, 0.125),
  ('M007', 'PCS', 0.05, 0.02),
  ('M008', 'ROL', 3.0, 0.5),
  ('M009', 'DRM', 0.18, 0.2),
  ('M010', 'BAG', 0.025, 0.035), ('M010', 'TON', 1.0, 1.4),
  ('M011', 'BAG', 0.025, 0.04),
  ('M012', 'BOX', 0.003, 0.02);

INSERT INTO c_container_type (ctype) VALUES ('20GP'), ('40GP'), ('40HQ'), ('20RF');

-- =========================================================================== people
-- Each demo user's password is its id followed by "-demo" (clerk1-demo, boss-demo), as the
-- README says; stored only as its salted slow hash. boss is the one user entitled to reverse
-- completed bills.
INSERT INTO c_user (id, name, pass_hash) VALUES
  ('admin',  '系统管理员', '$argon2id$v=19$m=65536,t=2,p=1$QO2FtBVKyekDA1PwEj6/Dw$CHsRsMp16pD6gD+qPCez8/Yw+rQUyFL5icIyVuqo7P8'),
  ('clerk1', '张晓梅',     '$argon2id$v=19$m=65536,t=2,p=1$u3N81BBHI6uon8n3XsAkvw$ZY/kRvQ8f9xQGRLL9jzL9a01KCq+0tJ67xqlU0HCZdo'),
  ('clerk2', '李建国',     '$argon2id$v=19$m=65536,t=2,p=1$bjyrEGirajxTtaRINQx57A$MweS2a7B2Hw/IXu7JaW2/bxEF32z+2wSRM7pOCgVBf0'),
  ('boss',   '王经理',     '$argon2id$v=19$m=65536,t=2,p=1$9EYmjAbefoCzKjpgMQItNA$U3F1t8IPP3MrS/PePgVAa5G1HAH5oYE9/+V80JPQ3qI');
UPDATE c_setting SET reverse_user_id = 'boss' WHERE id = 1;

INSERT INTO c_employee (id, name) VALUES
  ('E001', '赵师傅'),
  ('E002', '钱师傅'),
  ('E003', '孙师傅');

-- ========================================================================= stock on spaces
-- stock_weight is the weight for goods charged by weight ("001"), the volume otherwise.
INSERT INTO b_stock_sum (space_id, materiel_code, batchno, spec, unit_id, stock_num, stock_weight)
VALUES
  ('W1A-01', 'M001', 'B2401', '24寸', 'BOX', 200, 30.0),
  ('W1A-02', 'M001', 'B2402', '27寸', 'BOX', 150, 22.5),
  ('W2B-01', 'M001', 'B2401', '24寸', 'BOX',  80, 12.0),
  ('W1B-10', 'M001', 'B2403', '24寸', 'BOX',  40,  6.0),   -- in another client's section
  ('W1A-03', 'M002', 'B2405', '14寸', 'BOX', 300,  9.0),
  ('W1A-04', 'M002', 'B2406', '15.6寸', 'BOX', 120, 3.6),
  ('W1A-05', 'M003', 'B2410', '65W', 'BOX', 500, 20.0),
  ('W1A-05', 'M003', 'B2411', '90W', 'BOX', 200,  8.0),
  ('W1A-06', 'M004', 'C2401', '2.5mm²', 'ROL', 40, 20.0),
  ('W1A-07', 'M004', 'C2402', '4mm²',   'ROL', 30, 15.0),
  ('W1B-01', 'M005', 'HR2401', '3.0*1250', 'ROL', 12, 240.0),
  ('W1B-02', 'M005', 'HR2402', '4.0*1500', 'ROL',  8, 160.0),
  ('W1B-03', 'M006', 'CR2401', '1.0*1250*2500', 'PCS', 50, 40.0),
  ('W1B-04', 'M006', 'CR2402', '1.5*1250*2500', 'PCS', 40, 32.0),
  ('W1B-05', 'M007', 'GP2401', 'DN50', 'PCS', 600, 30.0),
  ('W2B-05', 'M007', 'GP2401', 'DN50', 'PCS', 200, 10.0),
  ('W1B-06', 'M008', 'SS2401', '304 0.5mm', 'ROL', 10, 30.0),
  ('W2A-01', 'M009', 'OIL2401', '200L', 'DRM', 100, 18.0),
  ('W2A-02', 'M010', 'R2401', '25kg', 'BAG', 800, 20.0),
  ('W2A-03', 'M010', 'R2402', '25kg', 'BAG', 600, 15.0),
  ('W2A-04', 'M011', 'F2401', '25kg', 'BAG', 400, 10.0),
  ('W2A-05', 'M012', 'N2401', '24包', 'BOX', 1000, 20.0),
  ('W2A-05', 'M012', 'N2402', '12包', 'BOX',  500, 10.0);

-- ===================================================================== outbound orders
-- OR0001, OR0003, OR0005 are still valid and have no bill yet (start a notice from them);
-- OR0002, OR0004, OR0006 are past their validity and already have bills in later statuses.
INSERT INTO b_outorder (billid, customer_billid, customer, order_time, valid_period, truck_type,
                        pick_man, pick_corp, truck_no, driver, driver_phone, if_pay_now, pay_type,
                        memo, if_manu_fee, manu_request) VALUES
  ('OR0001', 'HD-PO-1001', 'C001', datetime('now', 'localtime', 'start of day', '-3 days', '+9 hours'),
   30, '2', '周强', '华东电子有限公司', '沪A·52318', '刘师傅', '13800010001', '0', '1',
   '轻拿轻放', '0', NULL),
  ('OR0002', 'HD-PO-0987', 'C001', datetime('now', 'localtime', 'start of day', '-40 days', '+10 hours'),
   15, '1', '周强', '华东电子有限公司', '沪B·77102', '陈师傅', '13800010002', '0', '1',
   NULL, '0', NULL),
  ('OR0003', 'JN-2024-031', 'C002', datetime('now', 'localtime', 'start of day', '-2 days', '+14 hours'),
   10, '4', '吴刚', '江南钢材贸易公司', '苏E·88231', '黄师傅', '13900020003', '1', '2',
   '现结客户', '1', '钢卷端部打包加固'),
  ('OR0004', 'JN-2024-017', 'C002', datetime('now', 'localtime', 'start of day', '-25 days', '+8 hours'),
   20, '1', '吴刚', '江南钢材贸易公司', '苏E·66120', '黄师傅', '13900020003', '1', '2',
   NULL, '0', NULL),
  ('OR0005', 'BF-7701', 'C003', datetime('now', 'localtime', 'start of day', '-1 days', '+11 hours'),
   7, '2', '郑丽', '北方粮油集团', '京C·30411', '马师傅', '13700030005', '0', '1',
   '防潮', '0', NULL),
  ('OR0006', 'BF-7655', 'C003', datetime('now', 'localtime', 'start of day', '-10 days', '+9 hours'),
   5, '1', '郑丽', '北方粮油集团', '京C·30412', '马师傅', '13700030005', '0', '1',
   NULL, '0', NULL);

-- weight / volume = amount times the factor of the line's unit.
INSERT INTO b_outorder_detail (billid, materiel_code, batch_no, spec, unit_id, amount, weight,
                               volume, truck_no, memo) VALUES
  ('OR0001', 'M001', 'B2401', '24寸', 'BOX',  50, 0.6,  7.5, '沪A·52318', NULL),
  ('OR0001', 'M003', 'B2410', '65W',  'BOX', 100, 1.0,  4.0, '沪A·52318', '整箱发'),
  ('OR0002', 'M002', 'B2405', '14寸', 'BOX',  60, 0.3,  1.8, '沪B·77102', NULL),
  ('OR0002', 'M004', 'C2401', '2.5mm²', 'ROL', 10, 5.0, 4.0, '沪B·77102', NULL),
  ('OR0003', 'M005', 'HR2401', '3.0*1250', 'ROL', 3, 60.0, 12.0, '苏E·88231', NULL),
  ('OR0003', 'M007', 'GP2401', 'DN50', 'PCS', 200, 10.0, 4.0, '苏E·88231', NULL),
  ('OR0004', 'M006', 'CR2401', '1.0*1250*2500', 'PCS', 10, 8.0, 1.0, '苏E·66120', NULL),
  ('OR0004', 'M008', 'SS2401', '304 0.5mm', 'ROL', 2, 6.0, 1.0, '苏E·66120', NULL),
  ('OR0005', 'M010', 'R2401', '25kg', 'BAG', 200, 5.0, 7.0, '京C·30411', NULL),
  ('OR0005', 'M012', 'N2401', '24包', 'BOX', 300, 0.9, 6.0, '京C·30411', NULL),
  ('OR0006', 'M009', 'OIL2401', '200L', 'DRM', 20, 3.6, 4.0, '京C·30412', NULL),
  ('OR0006', 'M011', 'F2401', '25kg', 'BAG', 100, 2.5, 4.0, '京C·30412', NULL);

-- OR0005 has no containers.
INSERT INTO b_outorder_container (billid, containerid, ctype) VALUES
  ('OR0001', 'TGHU1234567', '40HQ'),
  ('OR0002', 'MSKU7654321', '20GP'),
  ('OR0003', 'CSQU3054383', '40GP'),
  ('OR0003', 'CSQU3054384', '40GP'),
  ('OR0004', 'OOLU1122334', '20GP'),
  ('OR0006', 'CBHU5566778', '20GP');

-- ===================================================================== outbound bills
-- Bill ids follow the program's numbering ("OS" + yymmdd + counter) on days before today, so the
-- clerk's first new bill of today starts at 0001.
--   OR0002 -> status "2" prepared: stock locked, ready for picking.
--   OR0004 -> status "3" picked: ready for confirmation; paid at once, and its fee is received.
--   OR0006 -> status "9" completed: stock booked out; the reversal user can take it back.
INSERT INTO b_outstock (billid, order_id, customer, sort_id, sort_man, sort_time, check_man,
                        check_time, pick_type, accept_customer, lay_place, pick_man2, pick_corp,
                        truck_no, truck_type, driver, driver_no, driver_phone, operator,
                        operate_time, out_time, pay_type, status, memo, if_pay_later, if_pay_now,
                        pick_phone, pick_plan_time, if_manu_fee, manu_request) VALUES
  ('OS' || substr(strftime('%Y%m%d', 'now', 'localtime', '-6 days'), 3) || '0001', 'OR0002', 'C001',
   NULL, 'E001', NULL, NULL, NULL, '2', 'C001', '上海市浦东新区张江路88号', '周强',
   '华东电子有限公司', '沪B·77102', '1', '陈师傅', '310101198001011234', '13800010002', 'clerk1',
   datetime('now', 'localtime', 'start of day', '-6 days', '+9 hours'), NULL, '1', '2', NULL,
   '1', '0', '13800010009', datetime('now', 'localtime', 'start of day', '+1 days', '+9 hours'),
   '0', NULL),
  ('OS' || substr(strftime('%Y%m%d', 'now', 'localtime', '-8 days'), 3) || '0001', 'OR0004', 'C002',
   'JH0001', 'E002', datetime('now', 'localtime', 'start of day', '-7 days', '+15 hours'), NULL,
   NULL, '1', 'C002', NULL, '吴刚', '江南钢材贸易公司', '苏E·66120', '1', '黄师傅',
   '320501197805052345', '13900020003', 'clerk1',
   datetime('now', 'localtime', 'start of day', '-8 days', '+10 hours'), NULL, '2', '3', NULL,
   '1', '1', '13900020008', datetime('now', 'localtime', 'start of day', '-7 days', '+14 hours'),
   '0', NULL),
  ('OS' || substr(strftime('%Y%m%d', 'now', 'localtime', '-12 days'), 3) || '0001', 'OR0006', 'C003',
   'JH0002', 'E003', datetime('now', 'localtime', 'start of day', '-11 days', '+10 hours'), 'clerk2',
   datetime('now', 'localtime', 'start of day', '-11 days', '+11 hours'), '1', 'C003', NULL,
   '郑丽', '北方粮油集团', '京C·30412', '1', '马师傅', '110101198203033456', '13700030005',
   'clerk1', datetime('now', 'localtime', 'start of day', '-12 days', '+9 hours'),
   datetime('now', 'localtime', 'start of day', '-11 days', '+16 hours'), '1', '9', NULL,
   '1', '0', '13700030006', datetime('now', 'localtime', 'start of day', '-11 days', '+14 hours'),
   '0', NULL);

-- Lines of the prepared bill: spaces given, nothing picked yet.
INSERT INTO b_outstock_detail (outstock_id, materiel_code, space_id, unit_id, amount_plan,
                               weight_plan, volume_plan, unit_status, batch_no, spec, truck_no)
SELECT billid, 'M002', 'W1A-03', 'BOX', 60, 0.3, 1.8, 'BOX', 'B2405', '14寸', truck_no
FROM b_outstock WHERE order_id = 'OR0002'
UNION ALL
SELECT billid, 'M004', 'W1A-06', 'ROL', 10, 5.0, 4.0, 'ROL', 'C2401', '2.5mm²', truck_no
FROM b_outstock WHERE order_id = 'OR0002';

-- Lines of the picked and of the completed bill: picked as planned.
INSERT INTO b_outstock_detail (outstock_id, materiel_code, space_id, unit_id, amount_plan,
                               weight_plan, volume_plan, amount_fact, weight_fact, volume_fact,
                               unit_status, batch_no, spec, truck_no)
SELECT billid, 'M006', 'W1B-03', 'PCS', 10, 8.0, 1.0, 10, 8.0, 1.0, 'PCS', 'CR2401',
       '1.0*1250*2500', truck_no FROM b_outstock WHERE order_id = 'OR0004'
UNION ALL
SELECT billid, 'M008', 'W1B-06', 'ROL', 2, 6.0, 1.0, 2, 6.0, 1.0, 'ROL', 'SS2401',
       '304 0.5mm', truck_no FROM b_outstock WHERE order_id = 'OR0004'
UNION ALL
SELECT billid, 'M009', 'W2A-01', 'DRM', 20, 3.6, 4.0, 20, 3.6, 4.0, 'DRM', 'OIL2401',
       '200L', truck_no FROM b_outstock WHERE order_id = 'OR0006'
UNION ALL
SELECT billid, 'M011', 'W2A-04', 'BAG', 100, 2.5, 4.0, 100, 2.5, 4.0, 'BAG', 'F2401',
       '25kg', truck_no FROM b_outstock WHERE order_id = 'OR0006';

INSERT INTO b_outstock_container (billid, containerid, ctype)
SELECT b.billid, c.containerid, c.ctype
FROM b_outstock b JOIN b_outorder_container c ON c.billid = b.order_id;

-- Each later window adds its own orders, bills, lines, stock rows and fees in its block below,
-- on orders and stock rows of its own; the locks are worked out from all bills afterwards.

-- ---- begin space demo (storage-space choice: stock rows the chooser shows) ----
--
--
-- ---- end space demo ----

-- ---- begin prepare demo (preparation: notices on orders OR01xx) ----
-- Four notices waiting for preparation, none with spaces yet, on stock rows of their own (new
-- batch numbers), so confirming them never competes with another block's locks:
--   OS..0101 (OR0101, valid): 250 boxes of monitors whose batch lies 200 and 80 on two spaces,
--            so no single space holds the plan (the split question), and power adapters;
--            two container numbers.
--   OS..0102 (OR0102, past its validity): copper cable charged by weight, and laptops on a
--            space id that names no space (the save refuses it until a real one is given);
--            a fee receivable with its receipt and a second receivable (the void deletes them).
--   OS..0103 (OR0103, valid): steel sheet and strip, charged by weight.
--   OS..0104 (OR0104, valid): instant noodles charged by volume, enough stock on one space.
INSERT INTO b_stock_sum (space_id, materiel_code, batchno, spec, unit_id, stock_num, stock_weight)
VALUES
  ('W1A-08', 'M001', 'B2409', '24寸', 'BOX', 200, 30.0),
  ('W2B-02', 'M001', 'B2409', '24寸', 'BOX',  80, 12.0),
  ('W1A-09', 'M003', 'B2412', '90W',  'BOX', 300, 12.0),
  ('W1A-10', 'M004', 'C2403', '4mm²', 'ROL',  20, 10.0),
  ('W2B-03', 'M002', 'B2407', '15.6寸', 'BOX', 100, 3.0),
  ('W1B-07', 'M006', 'CR2403', '2.0*1250*2500', 'PCS', 30, 24.0),
  ('W1B-08', 'M008', 'SS2402', '304 1.0mm', 'ROL', 8, 24.0),
  ('W2A-06', 'M012', 'N2403', '36包', 'BOX', 400, 8.0);

INSERT INTO b_outorder (billid, customer_billid, customer, order_time, valid_period, truck_type,
                        pick_man, pick_corp, truck_no, driver, driver_phone, if_pay_now, pay_type,
                        memo, if_manu_fee, manu_request) VALUES
  ('OR0101', 'HD-PO-1010', 'C001', datetime('now', 'localtime', 'start of day', '-3 days', '+9 hours'),
   20, '2', '周强', '华东电子有限公司', '沪A·61020', '刘师傅', '13800010001', '0', '1', NULL, '0', NULL),
  ('OR0102', 'HD-PO-0990', 'C001', datetime('now', 'localtime', 'start of day', '-20 days', '+9 hours'),
   10, '1', '周强', '华东电子有限公司', '沪A·61021', '陈师傅', '13800010002', '1', '2', NULL, '0', NULL),
  ('OR0103', 'JN-2024-040', 'C002', datetime('now', 'localtime', 'start of day', '-2 days', '+10 hours'),
   15, '1', '吴刚', '江南钢材贸易公司', '苏E·88240', '黄师傅', '13900020003', '0', '1', NULL, '0', NULL),
  ('OR0104', 'BF-7710', 'C003', datetime('now', 'localtime', 'start of day', '-1 days', '+15 hours'),
   7, '2', '郑丽', '北方粮油集团', '京C·30420', '马师傅', '13700030005', '0', '1', NULL, '0', NULL);

INSERT INTO b_outorder_detail (billid, materiel_code, batch_no, spec, unit_id, amount, weight,
                               volume, truck_no, memo) VALUES
  ('OR0101', 'M001', 'B2409', '24寸', 'BOX', 250, 3.0, 37.5, '沪A·61020', NULL),
  ('OR0101', 'M003', 'B2412', '90W',  'BOX',  50, 0.5,  2.0, '沪A·61020', NULL),
  ('OR0102', 'M004', 'C2403', '4mm²', 'ROL',   6, 3.0,  2.4, '沪A·61021', NULL),
  ('OR0102', 'M002', 'B2407', '15.6寸', 'BOX', 20, 0.1, 0.6, '沪A·61021', NULL),
  ('OR0103', 'M006', 'CR2403', '2.0*1250*2500', 'PCS', 12, 9.6, 1.2, '苏E·88240', NULL),
  ('OR0103', 'M008', 'SS2402', '304 1.0mm', 'ROL', 3, 9.0, 1.5, '苏E·88240', NULL),
  ('OR0104', 'M012', 'N2403', '36包', 'BOX', 150, 0.45, 3.0, '京C·30420', NULL);

INSERT INTO b_outorder_container (billid, containerid, ctype) VALUES
  ('OR0101', 'TGHU6100101', '40HQ'),
  ('OR0101', 'TGHU6100102', '20GP');

INSERT INTO b_outstock (billid, order_id, customer, pick_type, accept_customer, lay_place,
                        pick_man2, pick_corp, truck_no, truck_type, driver, driver_no,
                        driver_phone, operator, operate_time, pay_type, status, if_pay_later,
                        if_pay_now, pick_phone, pick_plan_time, if_manu_fee)
SELECT 'OS' || substr(strftime('%Y%m%d', o.order_time), 3) || k.counter, o.billid, o.customer,
       '1', o.customer, NULL, o.pick_man, o.pick_corp, o.truck_no, o.truck_type, o.driver, NULL,
       o.driver_phone, 'clerk1', datetime(o.order_time, '+1 hours'), o.pay_type, '1', '1',
       o.if_pay_now, NULL, datetime('now', 'localtime', 'start of day', '+1 days', '+9 hours'), '0'
FROM b_outorder o
JOIN (SELECT 'OR0101' AS billid, '0101' AS counter UNION ALL SELECT 'OR0102', '0102'
      UNION ALL SELECT 'OR0103', '0103' UNION ALL SELECT 'OR0104', '0104') k ON k.billid = o.billid;

-- The order's lines, without a space, except the laptops on a space that does not exist.
INSERT INTO b_outstock_detail (outstock_id, materiel_code, space_id, unit_id, amount_plan,
                               weight_plan, volume_plan, unit_status, batch_no, spec, truck_no,
                               memo)
SELECT b.billid, d.materiel_code, CASE d.materiel_code WHEN 'M002' THEN 'W9X-99' END, d.unit_id,
       d.amount, d.weight, d.volume, d.unit_id, d.batch_no, d.spec, d.truck_no, d.memo
FROM b_outstock b JOIN b_outorder_detail d ON d.billid = b.order_id
WHERE b.order_id IN ('OR0101', 'OR0102', 'OR0103', 'OR0104')
ORDER BY d.detail_id;

INSERT INTO b_outstock_container (billid, containerid, ctype)
SELECT b.billid, c.containerid, c.ctype
FROM b_outstock b JOIN b_outorder_container c ON c.billid = b.order_id
WHERE b.order_id = 'OR0101';

INSERT INTO f_fee (billid, customer, fee_time, operator, memo)
SELECT 'FE' || substr(billid, 3), customer, datetime(operate_time, '+2 hours'), 'clerk1', '出库现结'
FROM b_outstock WHERE order_id = 'OR0102';

INSERT INTO f_fee_recievable (billid, relate_billid, fee_name, amount)
SELECT 'FE' || substr(b.billid, 3), b.billid, f.fee_name, f.amount
FROM b_outstock b,
     (SELECT '出库装卸费' AS fee_name, 120.0 AS amount UNION ALL SELECT '仓储费', 300.0) f
WHERE b.order_id = 'OR0102';

INSERT INTO f_fee_recieve (recievable_id, amount, recieve_time, operator)
SELECT r.detail_id, r.amount, datetime(b.operate_time, '+3 hours'), 'clerk1'
FROM f_fee_recievable r JOIN b_outstock b ON b.billid = r.relate_billid
WHERE b.order_id = 'OR0102' AND r.fee_name = '出库装卸费';
-- ---- end prepare demo ----

-- ---- begin picking demo (picking: prepared bills on orders OR02xx) ----
-- OR0201 -> a prepared bill of C003 (if_check "0": its confirm gives "4" at once). Its rice line
--   lies on W2A-06, and the same batch is also on W2B-02: split the line and take the rest from
--   the other space. OR0202 -> a prepared bill of C002 with a fee billed and partly received,
--   for the void. Every stock row here is new (batches R2403, N2403, GP2402), so only these
--   bills lock them.
INSERT INTO b_stock_sum (space_id, materiel_code, batchno, spec, unit_id, stock_num, stock_weight)
VALUES
  ('W2A-06', 'M010', 'R2403', '25kg', 'BAG', 100, 2.5),
  ('W2B-02', 'M010', 'R2403', '25kg', 'BAG', 120, 3.0),
  ('W2A-07', 'M012', 'N2403', '24包', 'BOX', 200, 4.0),
  ('W1B-07', 'M007', 'GP2402', 'DN80', 'PCS', 100, 5.0);

INSERT INTO b_outorder (billid, customer_billid, customer, order_time, valid_period, truck_type,
                        pick_man, pick_corp, truck_no, driver, driver_phone, if_pay_now, pay_type,
                        memo, if_manu_fee, manu_request) VALUES
  ('OR0201', 'BF-7720', 'C003', datetime('now', 'localtime', 'start of day', '-4 days', '+9 hours'),
   10, '2', '郑丽', '北方粮油集团', '京C·30420', '马师傅', '13700030005', '0', '1',
   '先发大米', '0', NULL),
  ('OR0202', 'JN-2024-040', 'C002', datetime('now', 'localtime', 'start of day', '-9 days', '+8 hours'),
   5, '1', '吴刚', '江南钢材贸易公司', '苏E·66130', '黄师傅', '13900020003', '1', '2',
   NULL, '0', NULL);

INSERT INTO b_outorder_detail (billid, materiel_code, batch_no, spec, unit_id, amount, weight,
                               volume, truck_no, memo) VALUES
  ('OR0201', 'M010', 'R2403', '25kg', 'BAG',  80, 2.0,  2.8, '京C·30420', NULL),
  ('OR0201', 'M012', 'N2403', '24包', 'BOX', 150, 0.45, 3.0, '京C·30420', NULL),
  ('OR0202', 'M007', 'GP2402', 'DN80', 'PCS', 60, 3.0,  1.2, '苏E·66130', NULL);

INSERT INTO b_outorder_container (billid, containerid, ctype) VALUES
  ('OR0201', 'TCLU2020201', '20GP');

INSERT INTO b_outstock (billid, order_id, customer, sort_id, sort_man, sort_time, check_man,
                        check_time, pick_type, accept_customer, lay_place, pick_man2, pick_corp,
                        truck_no, truck_type, driver, driver_no, driver_phone, operator,
                        operate_time, out_time, pay_type, status, memo, if_pay_later, if_pay_now,
                        pick_phone, pick_plan_time, if_manu_fee, manu_request) VALUES
  ('OS' || substr(strftime('%Y%m%d', 'now', 'localtime', '-3 days'), 3) || '0201', 'OR0201', 'C003',
   NULL, NULL, NULL, NULL, NULL, '2', 'C003', '北京市朝阳区粮油批发市场', '郑丽', '北方粮油集团',
   '京C·30420', '2', '马师傅', '110101198203033456', '13700030005', 'clerk2',
   datetime('now', 'localtime', 'start of day', '-3 days', '+10 hours'), NULL, '1', '2', '先发大米',
   '1', '0', '13700030006', datetime('now', 'localtime', 'start of day', '+2 days', '+8 hours'),
   '0', NULL),
  ('OS' || substr(strftime('%Y%m%d', 'now', 'localtime', '-2 days'), 3) || '0202', 'OR0202', 'C002',
   NULL, NULL, NULL, NULL, NULL, '1', 'C002', NULL, '吴刚', '江南钢材贸易公司', '苏E·66130', '1',
   '黄师傅', '320501197805052345', '13900020003', 'clerk1',
   datetime('now', 'localtime', 'start of day', '-2 days', '+9 hours'), NULL, '2', '2', NULL,
   '1', '1', '13900020008', datetime('now', 'localtime', 'start of day', '-1 days', '+14 hours'),
   '0', NULL);

-- Nothing picked yet: the actual quantities are left for the picker.
INSERT INTO b_outstock_detail (outstock_id, materiel_code, space_id, unit_id, amount_plan,
                               weight_plan, volume_plan, unit_status, batch_no, spec, truck_no)
SELECT billid, 'M010', 'W2A-06', 'BAG', 80, 2.0, 2.8, 'BAG', 'R2403', '25kg', truck_no
FROM b_outstock WHERE order_id = 'OR0201'
UNION ALL
SELECT billid, 'M012', 'W2A-07', 'BOX', 150, 0.45, 3.0, 'BOX', 'N2403', '24包', truck_no
FROM b_outstock WHERE order_id = 'OR0201'
UNION ALL
SELECT billid, 'M007', 'W1B-07', 'PCS', 60, 3.0, 1.2, 'PCS', 'GP2402', 'DN80', truck_no
FROM b_outstock WHERE order_id = 'OR0202';

INSERT INTO b_outstock_container (billid, containerid, ctype)
SELECT b.billid, c.containerid, c.ctype
FROM b_outstock b JOIN b_outorder_container c ON c.billid = b.order_id
WHERE b.order_id = 'OR0201';

INSERT INTO f_fee (billid, customer, fee_time, operator, memo)
SELECT 'FE' || substr(billid, 3), customer,
       datetime('now', 'localtime', 'start of day', '-2 days', '+11 hours'), 'clerk1', '出库现结'
FROM b_outstock WHERE order_id = 'OR0202';

INSERT INTO f_fee_recievable (billid, relate_billid, fee_name, amount)
SELECT 'FE' || substr(b.billid, 3), b.billid, f.fee_name, f.amount
FROM b_outstock b,
     (SELECT '出库装卸费' AS fee_name, 180.0 AS amount UNION ALL SELECT '仓储费', 360.0) f
WHERE b.order_id = 'OR0202';

INSERT INTO f_fee_recieve (recievable_id, amount, recieve_time, operator)
SELECT r.detail_id, r.amount, datetime('now', 'localtime', 'start of day', '-2 days', '+12 hours'),
       'clerk1'
FROM f_fee_recievable r JOIN b_outstock b ON b.billid = r.relate_billid
WHERE b.order_id = 'OR0202' AND r.fee_name = '出库装卸费';
-- ---- end picking demo ----

-- ---- begin confirm demo (confirmation: picked bills on orders OR03xx) ----
-- Two picked bills of their own stock rows (batches B2431, C2431, GP2431), numbered 03xx on days
-- no other block uses for them:
--   OR0301 (华东电子, still valid): picked short and weighed heavier, so the confirmation
--     refuses it until the clerk brings the plan in line: line 1 planned 100 boxes, 96 picked
--     (the weight follows the typed amount, the volume 3.84 is typed); line 2 planned 4 t,
--     weighed 4.12 t.
--   OR0302 (江南钢材, past its validity): picked as planned, with a fee billed but not received;
--     it can be confirmed at once, or voided.
INSERT INTO b_stock_sum (space_id, materiel_code, batchno, spec, unit_id, stock_num, stock_weight)
VALUES
  ('W1A-08', 'M003', 'B2431', '65W',    'BOX', 300, 12.0),
  ('W1A-09', 'M004', 'C2431', '2.5mm²', 'ROL',  20, 10.0),
  ('W1B-07', 'M007', 'GP2431', 'DN65',  'PCS', 400, 20.0);

INSERT INTO b_outorder (billid, customer_billid, customer, order_time, valid_period, truck_type,
                        pick_man, pick_corp, truck_no, driver, driver_phone, if_pay_now, pay_type,
                        memo, if_manu_fee, manu_request) VALUES
  ('OR0301', 'HD-PO-1011', 'C001', datetime('now', 'localtime', 'start of day', '-5 days', '+9 hours'),
   30, '2', '周强', '华东电子有限公司', '沪A·60211', '刘师傅', '13800010001', '0', '1',
   NULL, '0', NULL),
  ('OR0302', 'JN-2024-044', 'C002', datetime('now', 'localtime', 'start of day', '-30 days', '+10 hours'),
   10, '1', '吴刚', '江南钢材贸易公司', '苏E·66125', '黄师傅', '13900020003', '0', '2',
   NULL, '0', NULL);

INSERT INTO b_outorder_detail (billid, materiel_code, batch_no, spec, unit_id, amount, weight,
                               volume, truck_no, memo) VALUES
  ('OR0301', 'M003', 'B2431', '65W',    'BOX', 100, 1.0, 4.0, '沪A·60211', NULL),
  ('OR0301', 'M004', 'C2431', '2.5mm²', 'ROL',   8, 4.0, 3.2, '沪A·60211', NULL),
  ('OR0302', 'M007', 'GP2431', 'DN65',  'PCS', 100, 5.0, 2.0, '苏E·66125', NULL);

INSERT INTO b_outorder_container (billid, containerid, ctype) VALUES
  ('OR0301', 'TGHU3010001', '20GP'),
  ('OR0302', 'CSQU3020001', '40GP');

INSERT INTO b_outstock (billid, order_id, customer, sort_id, sort_man, sort_time, pick_type,
                        accept_customer, lay_place, pick_man2, pick_corp, truck_no, truck_type,
                        driver, driver_no, driver_phone, operator, operate_time, pay_type, status,
                        memo, if_pay_later, if_pay_now, pick_phone, pick_plan_time, if_manu_fee)
VALUES
  ('OS' || substr(strftime('%Y%m%d', 'now', 'localtime', '-4 days'), 3) || '0301', 'OR0301', 'C001',
   'JH0301', 'E001', datetime('now', 'localtime', 'start of day', '-1 days', '+15 hours'), '2',
   'C001', '上海市浦东新区张江路88号', '周强', '华东电子有限公司', '沪A·60211', '2', '刘师傅',
   '310101198001011234', '13800010001', 'clerk1',
   datetime('now', 'localtime', 'start of day', '-4 days', '+9 hours'), '1', '3', NULL, '1', '0',
   '13800010009', datetime('now', 'localtime', 'start of day', '+1 days', '+9 hours'), '0'),
  ('OS' || substr(strftime('%Y%m%d', 'now', 'localtime', '-3 days'), 3) || '0302', 'OR0302', 'C002',
   'JH0302', 'E002', datetime('now', 'localtime', 'start of day', '-1 days', '+16 hours'), '1',
   'C002', NULL, '吴刚', '江南钢材贸易公司', '苏E·66125', '1', '黄师傅', '320501197805052345',
   '13900020003', 'clerk1', datetime('now', 'localtime', 'start of day', '-3 days', '+10 hours'),
   '2', '3', NULL, '1', '0', '13900020008',
   datetime('now', 'localtime', 'start of day', '-2 days', '+14 hours'), '0');

INSERT INTO b_outstock_detail (outstock_id, materiel_code, space_id, unit_id, amount_plan,
                               weight_plan, volume_plan, amount_fact, weight_fact, volume_fact,
                               unit_status, batch_no, spec, truck_no)
SELECT billid, 'M003', 'W1A-08', 'BOX', 100, 1.0, 4.0, 96, 0.96, 3.84, 'BOX', 'B2431', '65W',
       truck_no FROM b_outstock WHERE order_id = 'OR0301'
UNION ALL
SELECT billid, 'M004', 'W1A-09', 'ROL', 8, 4.0, 3.2, 8, 4.12, 3.2, 'ROL', 'C2431', '2.5mm²',
       truck_no FROM b_outstock WHERE order_id = 'OR0301'
UNION ALL
SELECT billid, 'M007', 'W1B-07', 'PCS', 100, 5.0, 2.0, 100, 5.0, 2.0, 'PCS', 'GP2431', 'DN65',
       truck_no FROM b_outstock WHERE order_id = 'OR0302';

INSERT INTO b_outstock_container (billid, containerid, ctype)
SELECT b.billid, c.containerid, c.ctype
FROM b_outstock b JOIN b_outorder_container c ON c.billid = b.order_id
WHERE b.order_id IN ('OR0301', 'OR0302');

INSERT INTO f_fee (billid, customer, fee_time, operator, memo)
SELECT 'FE' || substr(billid, 3), customer,
       datetime('now', 'localtime', 'start of day', '-1 days', '+17 hours'), 'clerk1', '出库装卸'
FROM b_outstock WHERE order_id = 'OR0302';

INSERT INTO f_fee_recievable (billid, relate_billid, fee_name, amount)
SELECT 'FE' || substr(billid, 3), billid, '出库装卸费', 300.0
FROM b_outstock WHERE order_id = 'OR0302';
-- ---- end confirm demo ----

-- ---- begin complete demo (completion: confirmed bills on orders OR04xx) ----
-- Two confirmed bills waiting for completion, on stock rows of their own (new batch numbers):
--   OS..0401 (OR0401, valid): laptops charged by volume and copper cable charged by weight,
--            picked as planned, not paid at once: completing it books both lines out; one
--            container number.
--   OS..0402 (OR0402, past its validity): hot-rolled coil of a client paid at once, no fee
--            received yet: completion refuses it until a receipt exists.
INSERT INTO b_stock_sum (space_id, materiel_code, batchno, spec, unit_id, stock_num, stock_weight)
VALUES
  ('W1A-04', 'M002', 'B2408', '14寸', 'BOX', 100, 3.0),
  ('W1A-07', 'M004', 'C2404', '4mm²', 'ROL',  10, 5.0),
  ('W1B-02', 'M005', 'HR2403', '4.0*1500', 'ROL', 6, 120.0);

INSERT INTO b_outorder (billid, customer_billid, customer, order_time, valid_period, truck_type,
                        pick_man, pick_corp, truck_no, driver, driver_phone, if_pay_now, pay_type,
                        memo, if_manu_fee, manu_request) VALUES
  ('OR0401', 'HD-PO-1040', 'C001', datetime('now', 'localtime', 'start of day', '-4 days', '+9 hours'),
   30, '2', '周强', '华东电子有限公司', '沪A·64010', '刘师傅', '13800010001', '0', '1', NULL, '0', NULL),
  ('OR0402', 'JN-2024-044', 'C002', datetime('now', 'localtime', 'start of day', '-30 days', '+10 hours'),
   10, '1', '吴刚', '江南钢材贸易公司', '苏E·64020', '黄师傅', '13900020003', '1', '2', NULL, '0', NULL);

INSERT INTO b_outorder_detail (billid, materiel_code, batch_no, spec, unit_id, amount, weight,
                               volume, truck_no, memo) VALUES
  ('OR0401', 'M002', 'B2408', '14寸', 'BOX', 40, 0.2, 1.2, '沪A·64010', NULL),
  ('OR0401', 'M004', 'C2404', '4mm²', 'ROL',  4, 2.0, 1.6, '沪A·64010', NULL),
  ('OR0402', 'M005', 'HR2403', '4.0*1500', 'ROL', 2, 40.0, 8.0, '苏E·64020', NULL);

INSERT INTO b_outorder_container (billid, containerid, ctype) VALUES
  ('OR0401', 'TGHU6400101', '20GP');

INSERT INTO b_outstock (billid, order_id, customer, sort_id, sort_man, sort_time, check_man,
                        check_time, pick_type, accept_customer, pick_man2, pick_corp, truck_no,
                        truck_type, driver, driver_no, driver_phone, operator, operate_time,
                        pay_type, status, if_pay_later, if_pay_now, pick_phone, pick_plan_time,
                        if_manu_fee)
SELECT 'OS' || substr(strftime('%Y%m%d', o.order_time), 3) || k.counter, o.billid, o.customer,
       'JH' || k.counter, 'E001', datetime(o.order_time, '+1 days', '+2 hours'), 'clerk2',
       datetime(o.order_time, '+1 days', '+4 hours'), '1', o.customer, o.pick_man, o.pick_corp,
       o.truck_no, o.truck_type, o.driver, NULL, o.driver_phone, 'clerk1',
       datetime(o.order_time, '+1 hours'), o.pay_type, '4', '1', o.if_pay_now, NULL,
       datetime('now', 'localtime', 'start of day', '+9 hours'), '0'
FROM b_outorder o
JOIN (SELECT 'OR0401' AS billid, '0401' AS counter UNION ALL SELECT 'OR0402', '0402') k
  ON k.billid = o.billid;

-- Picked as planned, each line on the space its stock row lies on.
INSERT INTO b_outstock_detail (outstock_id, materiel_code, space_id, unit_id, amount_plan,
                               weight_plan, volume_plan, amount_fact, weight_fact, volume_fact,
                               unit_status, batch_no, spec, truck_no)
SELECT b.billid, d.materiel_code, s.space_id, d.unit_id, d.amount, d.weight, d.volume, d.amount,
       d.weight, d.volume, d.unit_id, d.batch_no, d.spec, d.truck_no
FROM b_outstock b
JOIN b_outorder_detail d ON d.billid = b.order_id
JOIN b_stock_sum s ON s.materiel_code = d.materiel_code AND s.batchno = d.batch_no
WHERE b.order_id IN ('OR0401', 'OR0402')
ORDER BY d.detail_id;

INSERT INTO b_outstock_container (billid, containerid, ctype)
SELECT b.billid, c.containerid, c.ctype
FROM b_outstock b JOIN b_outorder_container c ON c.billid = b.order_id
WHERE b.order_id = 'OR0401';
-- ---- end complete demo ----

-- ---- begin query demo (query and reversal: bills of every status on orders OR05xx) ----
-- Two bills so the query list shows every status (the completed bill of OR0006 is the one to
-- reverse, by boss):
--   OS..0501 (OR0501, past its validity): voided; its lines keep their spaces but hold no lock.
--   OS..0502 (OR0502, valid): a notice whose lines have no space yet, so a memo edited on it in
--            the query window cannot be saved.
INSERT INTO b_outorder (billid, customer_billid, customer, order_time, valid_period, truck_type,
                        pick_man, pick_corp, truck_no, driver, driver_phone, if_pay_now, pay_type,
                        memo, if_manu_fee, manu_request) VALUES
  ('OR0501', 'BF-7660', 'C003', datetime('now', 'localtime', 'start of day', '-15 days', '+9 hours'),
   5, '1', '郑丽', '北方粮油集团', '京C·50110', '马师傅', '13700030005', '0', '1', NULL, '0', NULL),
  ('OR0502', 'HD-PO-1050', 'C001', datetime('now', 'localtime', 'start of day', '-1 days', '+10 hours'),
   20, '2', '周强', '华东电子有限公司', '沪A·65020', '刘师傅', '13800010001', '0', '1', NULL, '0', NULL);

INSERT INTO b_outorder_detail (billid, materiel_code, batch_no, spec, unit_id, amount, weight,
                               volume, truck_no, memo) VALUES
  ('OR0501', 'M010', 'R2402', '25kg', 'BAG', 40, 1.0, 1.4, '京C·50110', NULL),
  ('OR0502', 'M003', 'B2411', '90W', 'BOX', 30, 0.3, 1.2, '沪A·65020', NULL),
  ('OR0502', 'M001', 'B2402', '27寸', 'BOX', 10, 0.12, 1.5, '沪A·65020', NULL);

INSERT INTO b_outstock (billid, order_id, customer, pick_type, accept_customer, pick_man2,
                        pick_corp, truck_no, truck_type, driver, driver_phone, operator,
                        operate_time, pay_type, status, if_pay_later, if_pay_now, pick_plan_time,
                        if_manu_fee, memo)
SELECT 'OS' || substr(strftime('%Y%m%d', o.order_time), 3) || k.counter, o.billid, o.customer,
       '1', o.customer, o.pick_man, o.pick_corp, o.truck_no, o.truck_type, o.driver,
       o.driver_phone, 'clerk1', datetime(o.order_time, '+1 hours'), o.pay_type, k.status, '1',
       o.if_pay_now, datetime('now', 'localtime', 'start of day', '+2 days', '+9 hours'), '0',
       k.memo
FROM b_outorder o
JOIN (SELECT 'OR0501' AS billid, '0501' AS counter, '0' AS status, '客户取消' AS memo
      UNION ALL SELECT 'OR0502', '0502', '1', NULL) k ON k.billid = o.billid;

-- The voided bill's lines had their spaces; the notice's have none yet.
INSERT INTO b_outstock_detail (outstock_id, materiel_code, space_id, unit_id, amount_plan,
                               weight_plan, volume_plan, unit_status, batch_no, spec, truck_no)
SELECT b.billid, d.materiel_code, CASE b.order_id WHEN 'OR0501' THEN 'W2A-03' END, d.unit_id,
       d.amount, d.weight, d.volume, d.unit_id, d.batch_no, d.spec, d.truck_no
FROM b_outstock b JOIN b_outorder_detail d ON d.billid = b.order_id
WHERE b.order_id IN ('OR0501', 'OR0502')
ORDER BY d.detail_id;
-- ---- end query demo ----

-- Locks of the bills in status 2, 3 and 4: the planned amount, and the planned weight (goods
-- charged by weight) or volume (all others), on the line's stock row.
UPDATE b_stock_sum SET
  lock_num = (SELECT total(d.amount_plan)
              FROM b_outstock_detail d JOIN b_outstock b ON b.billid = d.outstock_id
              WHERE b.status IN ('2', '3', '4') AND d.space_id = b_stock_sum.space_id
                AND d.materiel_code = b_stock_sum.materiel_code
                AND d.batch_no = b_stock_sum.batchno AND d.spec = b_stock_sum.spec
                AND d.unit_id = b_stock_sum.unit_id),
  lock_weight = (SELECT total(CASE m.fee_unit WHEN '001' THEN d.weight_plan ELSE d.volume_plan END)
                 FROM b_outstock_detail d JOIN b_outstock b ON b.billid = d.outstock_id
                 JOIN c_materiel m ON m.materiel_code = d.materiel_code
                 WHERE b.status IN ('2', '3', '4') AND d.space_id = b_stock_sum.space_id
                   AND d.materiel_code = b_stock_sum.materiel_code
                   AND d.batch_no = b_stock_sum.batchno AND d.spec = b_stock_sum.spec
                   AND d.unit_id = b_stock_sum.unit_id);

-- ============================================================================ weight memos
-- A memo of the picked bill with two coils of its steel sheet attached.
INSERT INTO b_weight_memo_out (order_id, outstock_id, spec, weight_total, amount_total, truck_no,
                               deliver_corp, memo_id, memo)
SELECT order_id, billid, '1.0*1250*2500', 8.0, 2, truck_no, pick_corp, 'MD' || substr(billid, 3),
       NULL
FROM b_outstock WHERE order_id = 'OR0004';

INSERT INTO b_weight_memo_detail (instock_id, memo_in, outstock_id, memo_out, space_id,
                                  materiel_code, batch_no, unit_id, col1, col2, col3)
SELECT 'IS2401050003', 'MI2401050003', b.billid, m.memo_id, 'W1B-03', 'M006', 'CR2401', 'PCS',
       k.bundle, k.weight, '1.0*1250*2500'
FROM b_outstock b JOIN b_weight_memo_out m ON m.outstock_id = b.billid,
     (SELECT 'KB-0101' AS bundle, '4.02' AS weight UNION ALL SELECT 'KB-0102', '3.98') k
WHERE b.order_id = 'OR0004';

-- Free memo lines (outstock_id empty, once a single blank) for the batches of the open orders
-- and of the prepared bill, so a clerk can attach them. col1 bundle number, col2 net weight (t)
-- or volume (m³), col3 remark.
INSERT INTO b_weight_memo_detail (instock_id, memo_in, outstock_id, memo_out, space_id,
                                  materiel_code, batch_no, unit_id, col1, col2, col3) VALUES
  ('IS2401020001', 'MI2401020001', '', '', 'W1A-01', 'M001', 'B2401', 'BOX', 'P-0001', '3.75', '托盘1'),
  ('IS2401020001', 'MI2401020001', '', '', 'W1A-01', 'M001', 'B2401', 'BOX', 'P-0002', '3.75', '托盘2'),
  ('IS2401020002', 'MI2401020002', '', '', 'W1A-05', 'M003', 'B2410', 'BOX', 'P-0011', '2.00', NULL),
  ('IS2401020002', 'MI2401020002', '', '', 'W1A-05', 'M003', 'B2410', 'BOX', 'P-0012', '2.00', NULL),
  ('IS2401030001', 'MI2401030001', '', '', 'W1A-03', 'M002', 'B2405', 'BOX', 'P-0021', '0.90', NULL),
  ('IS2401030001', 'MI2401030001', ' ', ' ', 'W1A-03', 'M002', 'B2405', 'BOX', 'P-0022', '0.90', NULL),
  ('IS2401030002', 'MI2401030002', '', '', 'W1A-06', 'M004', 'C2401', 'ROL', 'R-0031', '2.50', NULL),
  ('IS2401040001', 'MI2401040001', '', '', 'W1B-01', 'M005', 'HR2401', 'ROL', 'HR-0001', '20.12', '卷号A1'),
  ('IS2401040001', 'MI2401040001', '', '', 'W1B-01', 'M005', 'HR2401', 'ROL', 'HR-0002', '19.87', '卷号A2'),
  ('IS2401040001', 'MI2401040001', '', '', 'W1B-01', 'M005', 'HR2401', 'ROL', 'HR-0003', '20.05', '卷号A3'),
  ('IS2401040002', 'MI2401040002', '', '', 'W1B-05', 'M007', 'GP2401', 'PCS', 'GP-0001', '5.00', '100支'),
  ('IS2401040002', 'MI2401040002', '', '', 'W1B-05', 'M007', 'GP2401', 'PCS', 'GP-0002', '5.00', '100支'),
  ('IS2401060001', 'MI2401060001', '', '', 'W2A-02', 'M010', 'R2401', 'BAG', 'RB-0001', '2.50', '100袋'),
  ('IS2401060001', 'MI2401060001', '', '', 'W2A-02', 'M010', 'R2401', 'BAG', 'RB-0002', '2.50', '100袋'),
  ('IS2401060002', 'MI2401060002', '', '', 'W2A-05', 'M012', 'N2401', 'BOX', 'NB-0001', '6.00', '300箱');

-- =================================================================================== fees
-- The picked bill of OR0004 is paid at once: its fee is billed and received, so it can be
-- completed. A new bill of OR0003 (also paid at once) has no fee yet, and completion refuses it.
INSERT INTO f_fee (billid, customer, fee_time, operator, memo)
SELECT 'FE' || substr(billid, 3), customer,
       datetime('now', 'localtime', 'start of day', '-7 days', '+16 hours'), 'clerk1', '出库现结'
FROM b_outstock WHERE order_id = 'OR0004';

INSERT INTO f_fee_recievable (billid, relate_billid, fee_name, amount)
SELECT 'FE' || substr(b.billid, 3), b.billid, f.fee_name, f.amount
FROM b_outstock b,
     (SELECT '出库装卸费' AS fee_name, 600.0 AS amount UNION ALL SELECT '仓储费', 1200.0) f
WHERE b.order_id = 'OR0004';

INSERT INTO f_fee_recieve (recievable_id, amount, recieve_time, operator)
SELECT r.detail_id, r.amount, datetime('now', 'localtime', 'start of day', '-7 days', '+17 hours'),
       'clerk1'
FROM f_fee_recievable r JOIN b_outstock b ON b.billid = r.relate_billid
WHERE b.order_id = 'OR0004';
