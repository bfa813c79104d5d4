-- Biblioteca compartida de modelos 3D: una fila por modelo, su archivo en "ge-enlaces" bajo "biblioteca3d/"
-- y su miniatura en "diagrama-archivos" bajo el mismo prefijo. Todo usuario con sesión lee los modelos que no
-- se han retirado; solo el administrador los sube, les cambia el nombre o la miniatura y los retira. Quién
-- subió cada uno lo pone el servidor con el usuario que llama, nunca el cuerpo, y no cambia después. Retirar
-- no borra: la fila, el archivo y la miniatura se quedan, y los diagramas que ya lo usan lo siguen viendo.

CREATE TABLE public.diagrama_modelos3d (
    id text PRIMARY KEY,
    nombre text,
    url text,
    ruta text,
    miniatura text,
    tamano bigint,
    creado_por text,
    creado_en timestamptz NOT NULL DEFAULT now(),
    retirado_en timestamptz
);
CREATE INDEX diagrama_modelos3d_creado_idx ON public.diagrama_modelos3d (creado_en DESC)
    WHERE retirado_en IS NULL;

GRANT SELECT, INSERT, UPDATE ON public.diagrama_modelos3d TO authenticated;
GRANT ALL ON public.diagrama_modelos3d TO service_role;
ALTER TABLE public.diagrama_modelos3d ENABLE ROW LEVEL SECURITY;

-- Los retirados no salen a nadie por la tabla (el administrador los ve por el rol de servicio).
CREATE POLICY modelos3d_leer ON public.diagrama_modelos3d FOR SELECT TO authenticated
    USING (retirado_en IS NULL OR public.es_admin());
CREATE POLICY modelos3d_crear ON public.diagrama_modelos3d FOR INSERT TO authenticated
    WITH CHECK (public.es_admin());
CREATE POLICY modelos3d_cambiar ON public.diagrama_modelos3d FOR UPDATE TO authenticated
    USING (public.es_admin()) WITH CHECK (public.es_admin());

-- El autor: al insertar, quien llama; al cambiar, el que ya tenía. La hora de subida la pone el servidor.
CREATE FUNCTION public.diagrama_modelos3d_autor() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        IF current_user IN ('anon', 'authenticated') THEN
            NEW.creado_por := auth.uid()::text;
            NEW.creado_en := now();
        END IF;
    ELSE
        NEW.creado_por := OLD.creado_por;
        NEW.creado_en := OLD.creado_en;
    END IF;
    RETURN NEW;
END
$$;
CREATE TRIGGER diagrama_modelos3d_autor BEFORE INSERT OR UPDATE ON public.diagrama_modelos3d
    FOR EACH ROW EXECUTE FUNCTION public.diagrama_modelos3d_autor();

-- Los objetos de la biblioteca: los escribe solo el administrador (como todo en esos dos cubos). Las
-- miniaturas de "diagrama-archivos" no son de ningún enlace: las lee todo usuario con sesión, que ve la galería.
CREATE POLICY biblioteca3d_miniaturas_leer ON storage.objects FOR SELECT TO authenticated
    USING (bucket_id = 'diagrama-archivos' AND (storage.foldername(name))[1] = 'biblioteca3d');

-- Cuántos diagramas publicados usan el modelo: los que tienen en su contenido publicado un texto igual a la
-- dirección del modelo (la de un elemento 3D o la del modelo de una tarjeta, a cualquier profundidad). Cuenta
-- también los modelos retirados, que siguen en los diagramas. Un id que no existe da 0.
CREATE FUNCTION public.diagrama_modelo3d_usos(p_id text) RETURNS integer
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
    SELECT count(*)::integer
    FROM public.diagramas d, public.diagrama_modelos3d m
    WHERE m.id = p_id AND coalesce(m.url, '') <> '' AND d.contenido IS NOT NULL
      AND jsonb_path_exists(d.contenido, '$.** ? (@ == $u)', jsonb_build_object('u', m.url))
$$;
REVOKE ALL ON FUNCTION public.diagrama_modelo3d_usos(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.diagrama_modelo3d_usos(text) TO authenticated, service_role;
