-- Papelera del almacén de archivos: la hora de envío a la papelera es un instante (timestamptz), no la hora
-- local sin zona que escribía el cliente, para que la edad y la purga valgan a través de zonas y cambios de
-- hora. El cliente la escribe en ISO 8601 con su desplazamiento; un texto antiguo sin zona se lee en la zona
-- de la sesión. Un texto que no se lee como hora se queda sin fecha (nunca se purga solo).
CREATE FUNCTION public.hora_o_nula(p_texto text) RETURNS timestamptz
    LANGUAGE plpgsql IMMUTABLE
    AS $$
BEGIN
    RETURN nullif(btrim(p_texto), '')::timestamptz;
EXCEPTION WHEN others THEN
    RETURN NULL;
END
$$;

ALTER TABLE public.archivos ALTER COLUMN eliminado_en TYPE timestamptz USING public.hora_o_nula(eliminado_en);
DROP FUNCTION public.hora_o_nula(text);
CREATE INDEX archivos_papelera_idx ON public.archivos (eliminado_en) WHERE NOT activo;

CREATE OR REPLACE FUNCTION public.enviar_a_papelera(p_id bigint, p_eliminado_en text, p_ruta_eliminada text)
    RETURNS bigint
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
DECLARE
    v_carpeta text;
BEGIN
    IF auth.uid() IS NULL THEN
        RAISE EXCEPTION 'Se necesita una sesión' USING ERRCODE = '42501';
    END IF;
    SELECT a.carpeta_id INTO v_carpeta FROM public.archivos a WHERE a.id = p_id AND a.activo FOR UPDATE;
    IF NOT FOUND OR NOT public.carpeta_editable(v_carpeta) THEN
        RAISE EXCEPTION 'Sin derecho a enviar este archivo a la papelera' USING ERRCODE = '42501';
    END IF;
    UPDATE public.archivos
    SET activo = false, eliminado_en = coalesce(p_eliminado_en::timestamptz, now()),
        eliminado_por = auth.uid()::text, ruta_eliminada = p_ruta_eliminada
    WHERE id = p_id;
    RETURN p_id;
END
$$;

-- Vuelve a activar una fila de la papelera (solo el administrador, por las reglas de fila). Si en su carpeta
-- un archivo vivo ya es dueño de ese nombre de objeto, se rechaza con un mensaje (el índice único lo
-- rechazaría también, con un mensaje que el usuario no entiende). Una fila sin `safe_name` toma
-- `p_safe_name`, el nombre de objeto al que el cliente acaba de copiar su objeto. Da su id.
CREATE FUNCTION public.restaurar_archivo(p_id bigint, p_safe_name text DEFAULT NULL) RETURNS bigint
    LANGUAGE plpgsql SECURITY INVOKER SET search_path = public, pg_temp
    AS $$
DECLARE
    v_fila public.archivos;
BEGIN
    IF NOT public.es_admin() THEN
        RAISE EXCEPTION 'Solo un administrador restaura archivos' USING ERRCODE = '42501';
    END IF;
    SELECT * INTO v_fila FROM public.archivos a WHERE a.id = p_id AND NOT a.activo FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'El archivo ya no está en la papelera' USING ERRCODE = 'P0002';
    END IF;
    IF coalesce(btrim(v_fila.safe_name), '') = '' THEN
        v_fila.safe_name := nullif(p_safe_name, '');
    END IF;
    IF EXISTS (SELECT 1 FROM public.archivos a
               WHERE a.activo AND a.carpeta_id = v_fila.carpeta_id AND a.safe_name = v_fila.safe_name) THEN
        RAISE EXCEPTION 'Ya hay un archivo con ese nombre en la carpeta' USING ERRCODE = '23505';
    END IF;
    UPDATE public.archivos
    SET activo = true, safe_name = v_fila.safe_name, eliminado_en = NULL, eliminado_por = NULL,
        ruta_eliminada = NULL
    WHERE id = p_id;
    RETURN p_id;
END
$$;
REVOKE ALL ON FUNCTION public.restaurar_archivo(bigint, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.restaurar_archivo(bigint, text) TO authenticated, service_role;

-- La lectura de archivos pregunta si quien lee es administrador una vez por consulta (una subconsulta que
-- PostgreSQL calcula antes), no una vez por fila: cien mil filas leídas por páginas la llamaban millones de
-- veces.
ALTER POLICY archivos_leer ON public.archivos
    USING ((SELECT public.es_admin()) OR (activo AND public.carpeta_visible(carpeta_id)));

-- Los listados del almacén buscan por el principio del nombre (name LIKE 'carpeta/%'); con la intercalación
-- de la base el índice único no sirve para eso y cada listado recorría todos los objetos.
CREATE INDEX objects_prefijo_idx ON storage.objects (bucket_id, name text_pattern_ops);
-- El índice solo sirve si el prefijo llega también como rango de bytes (name ~>=~ y ~<~, a prueba de fugas:
-- LIKE no lo es y bajo las reglas de fila se evalúa después de ellas); lo pone el servicio de almacenamiento.
-- Leer un objeto del cubo "archivos" pregunta también una sola vez por consulta si quien lee es
-- administrador: la regla lo preguntaba dos veces por objeto listado. Las formas de ruta admitidas no cambian.
ALTER POLICY archivos_objetos_leer ON storage.objects
    USING (bucket_id = 'archivos' AND CASE
        WHEN (storage.foldername(name))[1] = 'papelera'
            THEN array_length(storage.foldername(name), 1) = 2
                 AND ((SELECT public.es_admin()) OR public.archivo_accesible((storage.foldername(name))[2], false))
        ELSE array_length(storage.foldername(name), 1) = 1
             AND ((SELECT public.es_admin()) OR public.carpeta_visible((storage.foldername(name))[1]))
    END);
