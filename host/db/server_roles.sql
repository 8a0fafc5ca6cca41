-- host/db/server_roles.sql: the clerks' rights on the server, given by the tables' owner.
--
-- The role wms_clerk may read, insert, update and delete the bills and fees (the b_ and f_
-- tables) and draw their identities, and only read the master data (the c_ tables, c_user and
-- c_setting among them: no clerk sets a password or names the entitled user). A clerk's
-- login is a role of its own made a member of it (CREATE ROLE name LOGIN IN ROLE wms_clerk), so
-- no clerk's program connects as the owner. Run again after a table was added: it grants anew.
-- Roles are the cluster's, not the database's: a second database of the program on the same
-- server (or a second run at the same moment) finds the role made already, and that is no error.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'wms_clerk') THEN
    CREATE ROLE wms_clerk NOLOGIN;
  END IF;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
  NULL;
END $$;

DO $$
DECLARE
  t record;
BEGIN
  EXECUTE format('GRANT USAGE ON SCHEMA %I TO wms_clerk', current_schema());
  FOR t IN SELECT table_name FROM information_schema.tables
           WHERE table_schema = current_schema() AND table_type = 'BASE TABLE' LOOP
    IF t.table_name LIKE 'b\_%' OR t.table_name LIKE 'f\_%' THEN
      EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %I TO wms_clerk', t.table_name);
    ELSE
      EXECUTE format('GRANT SELECT ON %I TO wms_clerk', t.table_name);
    END IF;
  END LOOP;
  FOR t IN SELECT sequence_name FROM information_schema.sequences
           WHERE sequence_schema = current_schema()
             AND (sequence_name LIKE 'b\_%' OR sequence_name LIKE 'f\_%') LOOP
    EXECUTE format('GRANT USAGE, SELECT ON SEQUENCE %I TO wms_clerk', t.sequence_name);
  END LOOP;
END $$;
