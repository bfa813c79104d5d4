-- Lo que necesita el constructor de formularios sobre las tablas de los formularios: cuándo y quién cambió
-- por última vez una definición (el guardado es condicional a lo que se cargó), destinatarios que se
-- desactivan sin borrarse y el orden de todos los formularios escrito de una vez.

ALTER TABLE public.formularios_builder
    ADD COLUMN actualizado_en timestamptz NOT NULL DEFAULT now(),
    ADD COLUMN actualizado_por uuid REFERENCES public.usuarios (id) ON DELETE SET NULL;

-- Cada cambio del contenido (no el de la posición) pone la hora y a quien lo hizo; el cliente no los elige.
CREATE FUNCTION public.formularios_builder_cambio() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
BEGIN
    IF TG_OP = 'INSERT'
       OR NEW.nombre IS DISTINCT FROM OLD.nombre OR NEW.estructura IS DISTINCT FROM OLD.estructura
       OR NEW.generar_pdf_al_enviar IS DISTINCT FROM OLD.generar_pdf_al_enviar
       OR NEW.flujo_colaborativo IS DISTINCT FROM OLD.flujo_colaborativo OR NEW.activo IS DISTINCT FROM OLD.activo
    THEN
        NEW.actualizado_en := clock_timestamp();
        NEW.actualizado_por := auth.uid();
    ELSE
        NEW.actualizado_en := OLD.actualizado_en;
        NEW.actualizado_por := OLD.actualizado_por;
    END IF;
    RETURN NEW;
END
$$;
CREATE TRIGGER formularios_builder_cambio BEFORE INSERT OR UPDATE ON public.formularios_builder
    FOR EACH ROW EXECUTE FUNCTION public.formularios_builder_cambio();

ALTER TABLE public.formulario_destinatarios ADD COLUMN IF NOT EXISTS activo boolean NOT NULL DEFAULT true;

-- La posición de cada formulario por su índice en la lista (desde 0), todo o nada; los ids sin fila (un
-- formulario que nunca se guardó) no cambian nada. Solo un administrador.
CREATE FUNCTION public.ordenar_formularios(p_ids text[]) RETURNS void
    LANGUAGE plpgsql SET search_path = public, pg_temp
    AS $$
BEGIN
    IF NOT public.es_admin() THEN
        RAISE EXCEPTION 'Solo un administrador ordena los formularios' USING ERRCODE = '42501';
    END IF;
    UPDATE public.formularios_builder f SET orden = o.posicion - 1
    FROM unnest(p_ids) WITH ORDINALITY AS o(id, posicion)
    WHERE f.id = o.id;
END
$$;
REVOKE ALL ON FUNCTION public.ordenar_formularios(text[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.ordenar_formularios(text[]) TO authenticated, service_role;
