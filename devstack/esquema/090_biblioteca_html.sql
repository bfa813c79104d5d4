-- Biblioteca compartida de páginas HTML y pestaña de simuladores. Una fila por página (`diagrama_htmls`, su
-- archivo en "diagrama-archivos" bajo "biblioteca/") y una por simulador (`simuladores`, bajo "simuladores/").
-- Todo usuario con sesión lee las filas que no se han retirado y los archivos de las dos carpetas (las páginas
-- salen en los diagramas de cualquier enlace); solo el administrador las crea, las cambia y escribe sus
-- archivos. Quién subió cada una lo pone el servidor con el usuario que llama y no cambia después. Retirar no
-- borra: los diagramas que ya usan una página la siguen viendo.

CREATE TABLE public.diagrama_htmls (
    id text PRIMARY KEY,
    nombre text,
    ruta text,
    miniatura text,
    tamano bigint,
    creado_por text,
    creado_en timestamptz NOT NULL DEFAULT now(),
    retirado_en timestamptz
);
CREATE INDEX diagrama_htmls_creado_idx ON public.diagrama_htmls (creado_en DESC) WHERE retirado_en IS NULL;

CREATE TABLE public.simuladores (
    id text PRIMARY KEY,
    nombre text,
    descripcion text,
    equipo text,
    ruta text,
    miniatura text,
    tamano bigint,
    version integer NOT NULL DEFAULT 1,
    actualizado_en timestamptz NOT NULL DEFAULT now(),
    creado_por text,
    creado_en timestamptz NOT NULL DEFAULT now(),
    retirado_en timestamptz
);
CREATE INDEX simuladores_equipo_idx ON public.simuladores (equipo, nombre) WHERE retirado_en IS NULL;

GRANT SELECT, INSERT, UPDATE ON public.diagrama_htmls, public.simuladores TO authenticated;
GRANT ALL ON public.diagrama_htmls, public.simuladores TO service_role;
ALTER TABLE public.diagrama_htmls ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.simuladores ENABLE ROW LEVEL SECURITY;

CREATE POLICY htmls_leer ON public.diagrama_htmls FOR SELECT TO authenticated
    USING (retirado_en IS NULL OR public.es_admin());
CREATE POLICY htmls_crear ON public.diagrama_htmls FOR INSERT TO authenticated
    WITH CHECK (public.es_admin());
CREATE POLICY htmls_cambiar ON public.diagrama_htmls FOR UPDATE TO authenticated
    USING (public.es_admin()) WITH CHECK (public.es_admin());

CREATE POLICY simuladores_leer ON public.simuladores FOR SELECT TO authenticated
    USING (retirado_en IS NULL OR public.es_admin());
CREATE POLICY simuladores_crear ON public.simuladores FOR INSERT TO authenticated
    WITH CHECK (public.es_admin());
CREATE POLICY simuladores_cambiar ON public.simuladores FOR UPDATE TO authenticated
    USING (public.es_admin()) WITH CHECK (public.es_admin());

-- El autor: al insertar, quien llama; al cambiar, el que ya tenía. La hora de subida la pone el servidor.
CREATE FUNCTION public.biblioteca_html_autor() RETURNS trigger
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
CREATE TRIGGER diagrama_htmls_autor BEFORE INSERT OR UPDATE ON public.diagrama_htmls
    FOR EACH ROW EXECUTE FUNCTION public.biblioteca_html_autor();
CREATE TRIGGER simuladores_autor BEFORE INSERT OR UPDATE ON public.simuladores
    FOR EACH ROW EXECUTE FUNCTION public.biblioteca_html_autor();

-- Los archivos: los lee todo usuario con sesión (las páginas están en diagramas de cualquier enlace); los
-- escribe solo el administrador, por la regla general de "diagrama-archivos".
CREATE POLICY biblioteca_html_leer ON storage.objects FOR SELECT TO authenticated
    USING (bucket_id = 'diagrama-archivos'
           AND (storage.foldername(name))[1] IN ('biblioteca', 'simuladores'));

-- Cuántos diagramas publicados usan la página: los que tienen en su contenido publicado un texto igual a su
-- ruta (la de un elemento HTML, a cualquier profundidad). Cuenta también las retiradas. Un id que no existe
-- da 0.
CREATE FUNCTION public.diagrama_html_usos(p_id text) RETURNS integer
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
    SELECT count(*)::integer
    FROM public.diagramas d, public.diagrama_htmls h
    WHERE h.id = p_id AND coalesce(h.ruta, '') <> '' AND d.contenido IS NOT NULL
      AND jsonb_path_exists(d.contenido, '$.** ? (@ == $r)', jsonb_build_object('r', h.ruta))
$$;
REVOKE ALL ON FUNCTION public.diagrama_html_usos(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.diagrama_html_usos(text) TO authenticated, service_role;
