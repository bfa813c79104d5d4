-- Backend antiguo: `diagramas` sin las columnas de borrador y grupos de plantillas sin `padre_id`.
-- No se aplica con el esquema; lo aplica sobre su propia base quien necesite esta variante.

CREATE OR REPLACE FUNCTION public.diagramas_autoria() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF current_user NOT IN ('authenticated', 'anon') THEN
        RETURN NEW;
    END IF;
    IF NEW.actualizado_por IS NOT NULL
       AND (TG_OP = 'INSERT' OR NEW.actualizado_por IS DISTINCT FROM OLD.actualizado_por)
       AND NEW.actualizado_por IS DISTINCT FROM auth.uid() THEN
        RAISE EXCEPTION 'new row violates row-level security policy for table "diagramas"'
            USING ERRCODE = '42501';
    END IF;
    RETURN NEW;
END $$;

ALTER TABLE public.diagramas DROP COLUMN borrador, DROP COLUMN borrador_en, DROP COLUMN borrador_por;
ALTER TABLE public.diagrama_plantillas_grupos DROP COLUMN padre_id;

-- Un backend de entonces tampoco publica por sí mismo: el cliente escribe fila a fila.
DROP FUNCTION public.publicar_diagrama(bigint, jsonb, text, timestamptz, boolean);
