-- Mover una subcarpeta: el cliente comprueba antes que el destino no está debajo de ella, pero otro usuario
-- puede haber movido carpetas mientras tanto; el servidor no deja guardar un padre que cierre un ciclo (el
-- árbol entero dejaría de colgar de una raíz). Se puede cargar otra vez sin error.

CREATE OR REPLACE FUNCTION public.carpetas_sin_ciclo() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
DECLARE
    v_actual text := NEW.parent_id;
    v_nivel integer := 0;
BEGIN
    IF NEW.parent_id IS NULL OR NEW.parent_id IS NOT DISTINCT FROM OLD.parent_id THEN
        RETURN NEW;
    END IF;
    WHILE v_actual IS NOT NULL AND v_nivel < 1000 LOOP
        IF v_actual = NEW.id THEN
            RAISE EXCEPTION 'No se puede mover una carpeta dentro de sí misma' USING ERRCODE = '23514';
        END IF;
        SELECT c.parent_id INTO v_actual FROM public.carpetas c WHERE c.id = v_actual;
        v_nivel := v_nivel + 1;
    END LOOP;
    RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS carpetas_sin_ciclo ON public.carpetas;
CREATE TRIGGER carpetas_sin_ciclo BEFORE UPDATE OF parent_id ON public.carpetas
    FOR EACH ROW EXECUTE FUNCTION public.carpetas_sin_ciclo();
