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
