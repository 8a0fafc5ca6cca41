-- host/db/server_guard.sql: on a server, the reversal right held by the database itself, so that
-- neither a forged program nor a plain SQL client with a clerk's role can reverse a bill.
--
-- A completed bill (status '9') leaves that status, or is deleted, only in a session of the
-- entitled user's role: the one c_setting.reverse_user_id names (on a server a clerk's c_user.id
-- is the name of its role). Clerks may only read c_setting (server_roles.sql), so none can name
-- itself. Leaving '9' by any road is held, not just the reversal's '9' to '4': '9' to '0' and on
-- to '4', or a delete and an insert anew, would be a reversal in two steps.
--
-- Rules the function keeps, and why:
--   1. session_user, not current_user: SET ROLE changes the latter, never who logged in.
--   2. c_setting is named with the schema the function was made in, and the function runs with
--      search_path = pg_catalog, pg_temp: a clerk's own table of that name (a temporary one
--      comes first on an unqualified path) can never answer in its place.
--   3. A member of the tables' owner role (a superuser too) is not held: it could disable the
--      trigger anyway, and it is who sets the database up and runs its maintenance.
DO $guard$
BEGIN
  EXECUTE format($make$
    CREATE OR REPLACE FUNCTION %1$I.b_outstock_reversal_guard() RETURNS trigger
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $body$
    DECLARE
      entitled text;
    BEGIN
      IF OLD.status = '9' AND (TG_OP = 'DELETE' OR NEW.status IS DISTINCT FROM OLD.status)
         AND NOT pg_has_role(session_user, (SELECT relowner FROM pg_class WHERE oid = TG_RELID), 'MEMBER') THEN
        SELECT rtrim(reverse_user_id) INTO entitled FROM %1$I.c_setting WHERE id = 1;
        IF entitled IS NULL OR entitled = '' OR entitled <> session_user::text THEN
          RAISE EXCEPTION 'bill %% is completed: only the entitled user may reverse it (c_setting.reverse_user_id), not %%',
            rtrim(OLD.billid), session_user USING ERRCODE = 'insufficient_privilege';
        END IF;
      END IF;
      RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
    END $body$
  $make$, current_schema());
END $guard$;

CREATE TRIGGER b_outstock_reversal_guard BEFORE UPDATE OR DELETE ON b_outstock
  FOR EACH ROW EXECUTE FUNCTION b_outstock_reversal_guard();
