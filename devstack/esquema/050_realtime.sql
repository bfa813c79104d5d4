-- Cambios de tablas para los canales en tiempo real: un disparador anota cada cambio y avisa con
-- NOTIFY de su id (el aviso no lleva la fila: su tamaño está limitado).
CREATE SCHEMA IF NOT EXISTS realtime;
GRANT USAGE ON SCHEMA realtime TO service_role;

CREATE TABLE realtime.cambios (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    tabla text NOT NULL,
    tipo text NOT NULL,
    registro jsonb,
    anterior jsonb,
    momento timestamptz NOT NULL DEFAULT now()
);
GRANT SELECT, DELETE ON realtime.cambios TO service_role;

CREATE OR REPLACE FUNCTION realtime.anotar_cambio() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public
    AS $$
DECLARE
    v_id bigint;
BEGIN
    INSERT INTO realtime.cambios (tabla, tipo, registro, anterior)
    VALUES (TG_TABLE_NAME, TG_OP,
            CASE WHEN TG_OP <> 'DELETE' THEN to_jsonb(NEW) END,
            CASE WHEN TG_OP <> 'INSERT' THEN to_jsonb(OLD) END)
    RETURNING id INTO v_id;
    PERFORM pg_notify('velmora_realtime', v_id::text);
    RETURN NULL;
END
$$;

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_publication WHERE pubname = 'supabase_realtime') THEN
        CREATE PUBLICATION supabase_realtime;
    END IF;
END
$$;

-- Publica una tabla: sus cambios llegan a los suscriptores que pueden leer la fila. Publicarla otra vez
-- no hace nada.
CREATE OR REPLACE FUNCTION realtime.publicar(p_tabla regclass) RETURNS void
    LANGUAGE plpgsql
    AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_trigger WHERE tgrelid = p_tabla AND tgname = 'realtime_cambios') THEN
        EXECUTE format('CREATE TRIGGER realtime_cambios AFTER INSERT OR UPDATE OR DELETE ON %s '
                       'FOR EACH ROW EXECUTE FUNCTION realtime.anotar_cambio()', p_tabla);
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_publication_rel WHERE prpubid = (SELECT oid FROM pg_publication
                   WHERE pubname = 'supabase_realtime') AND prrelid = p_tabla) THEN
        EXECUTE format('ALTER PUBLICATION supabase_realtime ADD TABLE %s', p_tabla);
    END IF;
END
$$;
REVOKE ALL ON FUNCTION realtime.publicar(regclass) FROM PUBLIC;

-- La publicación manda, como en el servicio alojado: una tabla que entra en ella con ALTER PUBLICATION
-- supabase_realtime ADD TABLE recibe el disparador que anota sus cambios, y una que sale lo pierde.
CREATE OR REPLACE FUNCTION realtime.sincronizar_publicacion() RETURNS event_trigger
    LANGUAGE plpgsql SET search_path = pg_catalog, public
    AS $$
DECLARE
    v_tabla regclass;
BEGIN
    FOR v_tabla IN
        SELECT format('%I.%I', schemaname, tablename)::regclass FROM pg_publication_tables
        WHERE pubname = 'supabase_realtime'
    LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_trigger WHERE tgrelid = v_tabla AND tgname = 'realtime_cambios') THEN
            EXECUTE format('CREATE TRIGGER realtime_cambios AFTER INSERT OR UPDATE OR DELETE ON %s '
                           'FOR EACH ROW EXECUTE FUNCTION realtime.anotar_cambio()', v_tabla);
        END IF;
    END LOOP;
    FOR v_tabla IN
        SELECT t.tgrelid::regclass FROM pg_trigger t
        WHERE t.tgname = 'realtime_cambios' AND NOT EXISTS (
            SELECT 1 FROM pg_publication_tables p
            WHERE p.pubname = 'supabase_realtime'
              AND format('%I.%I', p.schemaname, p.tablename)::regclass = t.tgrelid)
    LOOP
        EXECUTE format('DROP TRIGGER realtime_cambios ON %s', v_tabla);
    END LOOP;
END
$$;

DROP EVENT TRIGGER IF EXISTS realtime_publicacion;
CREATE EVENT TRIGGER realtime_publicacion ON ddl_command_end
    WHEN TAG IN ('CREATE PUBLICATION', 'ALTER PUBLICATION')
    EXECUTE FUNCTION realtime.sincronizar_publicacion();
