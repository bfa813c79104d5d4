-- Reglas de fila de instalaciones, enlaces, diagramas, notas, empresas y objetos de diagramas.
-- Cada usuario ve las instalaciones de su lista `instalaciones_visibles_ids` (sin lista, ninguna) y
-- lo que cuelga de ellas; el administrador lo ve todo y es el único que da de alta, cambia y borra
-- instalaciones, enlaces y los ficheros de los diagramas.

-- ¿Puede quien llama ver esta instalación? Definidor: no pasa por las reglas de `usuarios`.
CREATE OR REPLACE FUNCTION public.instalacion_visible(p_instalacion bigint) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
    SELECT EXISTS (
        SELECT 1 FROM public.usuarios u
        WHERE u.id = auth.uid()
          AND (u.rol = 'admin'
               OR (p_instalacion IS NOT NULL
                   AND u.instalaciones_visibles_ids IS NOT NULL
                   AND p_instalacion::text = ANY (u.instalaciones_visibles_ids))))
$$;

-- ¿Puede quien llama ver la instalación de este enlace?
CREATE OR REPLACE FUNCTION public.enlace_visible(p_enlace bigint) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
    SELECT public.es_admin() OR coalesce((SELECT public.instalacion_visible(e.instalacion_id)
                                          FROM public.instalaciones_enlaces e WHERE e.id = p_enlace), false)
$$;

-- Empresa de quien llama.
CREATE OR REPLACE FUNCTION public.mi_empresa() RETURNS bigint
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$ SELECT empresa_id FROM public.usuarios WHERE id = auth.uid() $$;

-- Enlace de un objeto de "diagrama-archivos" ("<enlace>/<id>.<ext>"); nulo si la ruta no empieza así.
CREATE OR REPLACE FUNCTION public.enlace_de_ruta(p_nombre text) RETURNS bigint
    LANGUAGE sql IMMUTABLE
    AS $$
    SELECT CASE WHEN (storage.foldername(p_nombre))[1] ~ '^[0-9]{1,18}$'
                THEN (storage.foldername(p_nombre))[1]::bigint END
$$;

REVOKE ALL ON FUNCTION public.instalacion_visible(bigint), public.enlace_visible(bigint), public.mi_empresa(),
    public.enlace_de_ruta(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.instalacion_visible(bigint), public.enlace_visible(bigint), public.mi_empresa(),
    public.enlace_de_ruta(text) TO authenticated, service_role;

-- empresas: cada cual lee la suya; el administrador todas.
DROP POLICY empresas_leer ON public.empresas;
CREATE POLICY empresas_leer ON public.empresas FOR SELECT TO authenticated
    USING (id = public.mi_empresa() OR public.es_admin());

-- instalaciones: cada cual lee las suyas y puede dar por vistos sus cambios de cobertura
-- (`garantiaanterior`, `mantenimientoanterior`); lo demás es del administrador.
DROP POLICY instalaciones_todo ON public.instalaciones;
CREATE POLICY instalaciones_leer ON public.instalaciones FOR SELECT TO authenticated
    USING (public.instalacion_visible(id));
CREATE POLICY instalaciones_crear ON public.instalaciones FOR INSERT TO authenticated
    WITH CHECK (public.es_admin());
CREATE POLICY instalaciones_cambiar ON public.instalaciones FOR UPDATE TO authenticated
    USING (public.instalacion_visible(id)) WITH CHECK (public.instalacion_visible(id));
CREATE POLICY instalaciones_borrar ON public.instalaciones FOR DELETE TO authenticated
    USING (public.es_admin());

CREATE FUNCTION public.instalaciones_antes_de_actualizar() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
BEGIN
    IF current_user IN ('anon', 'authenticated') AND NOT public.es_admin()
       AND (to_jsonb(NEW) - 'garantiaanterior' - 'mantenimientoanterior')
           IS DISTINCT FROM (to_jsonb(OLD) - 'garantiaanterior' - 'mantenimientoanterior') THEN
        RAISE EXCEPTION 'permission denied for table instalaciones'
            USING ERRCODE = '42501', HINT = 'Solo un administrador cambia la instalación.';
    END IF;
    RETURN NEW;
END
$$;
CREATE TRIGGER instalaciones_antes_de_actualizar BEFORE UPDATE ON public.instalaciones
    FOR EACH ROW EXECUTE FUNCTION public.instalaciones_antes_de_actualizar();

-- instalaciones_enlaces: se leen los de las instalaciones visibles; los escribe el administrador.
DROP POLICY enlaces_todo ON public.instalaciones_enlaces;
CREATE POLICY enlaces_leer ON public.instalaciones_enlaces FOR SELECT TO authenticated
    USING (public.instalacion_visible(instalacion_id));
CREATE POLICY enlaces_admin ON public.instalaciones_enlaces FOR ALL TO authenticated
    USING (public.es_admin()) WITH CHECK (public.es_admin());

-- Diagramas y su historial: se leen los de los enlaces visibles.
DROP POLICY diagramas_leer ON public.diagramas;
CREATE POLICY diagramas_leer ON public.diagramas FOR SELECT TO authenticated
    USING (public.enlace_visible(enlace_id));
DROP POLICY diagramas_versiones_leer ON public.diagramas_versiones;
CREATE POLICY diagramas_versiones_leer ON public.diagramas_versiones FOR SELECT TO authenticated
    USING (public.enlace_visible(enlace_id));

-- notas_graficas: las lee y escribe quien ve el enlace, siempre como autor él mismo; cambia y borra
-- las suyas, y el administrador todas.
DROP POLICY notas_todo ON public.notas_graficas;
CREATE POLICY notas_leer ON public.notas_graficas FOR SELECT TO authenticated
    USING (public.enlace_visible(enlace_id));
CREATE POLICY notas_crear ON public.notas_graficas FOR INSERT TO authenticated
    WITH CHECK (public.enlace_visible(enlace_id) AND autor = auth.uid()::text);
CREATE POLICY notas_cambiar ON public.notas_graficas FOR UPDATE TO authenticated
    USING (public.enlace_visible(enlace_id) AND (autor = auth.uid()::text OR public.es_admin()))
    WITH CHECK (public.enlace_visible(enlace_id) AND (autor = auth.uid()::text OR public.es_admin()));
CREATE POLICY notas_borrar ON public.notas_graficas FOR DELETE TO authenticated
    USING (autor = auth.uid()::text OR public.es_admin());

-- El autor de una nota no cambia.
CREATE FUNCTION public.notas_graficas_autor_fijo() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
BEGIN
    IF current_user IN ('anon', 'authenticated') AND NEW.autor IS DISTINCT FROM OLD.autor THEN
        RAISE EXCEPTION 'new row violates row-level security policy for table "notas_graficas"'
            USING ERRCODE = '42501';
    END IF;
    RETURN NEW;
END
$$;
CREATE TRIGGER notas_graficas_antes_de_cambiar BEFORE UPDATE ON public.notas_graficas
    FOR EACH ROW EXECUTE FUNCTION public.notas_graficas_autor_fijo();

-- Controles visibles y actividad: se leen los de las instalaciones visibles.
DROP POLICY controles_visibles_leer ON public.instalacion_controles_visibles;
CREATE POLICY controles_visibles_leer ON public.instalacion_controles_visibles FOR SELECT TO authenticated
    USING (public.instalacion_visible(instalacion_id));
DROP POLICY actividad_leer ON public.instalacion_actividad;
CREATE POLICY actividad_leer ON public.instalacion_actividad FOR SELECT TO authenticated
    USING (public.instalacion_visible(instalacion_id));

-- Objetos de diagramas. "ge-enlaces" (imágenes de diagramas y tarjetas, cubo público): lo lista
-- cualquier usuario con sesión. "diagrama-archivos" (archivos de botones, "<enlace>/..."): lo lee
-- quien ve el enlace. En los dos solo escribe el administrador.
DROP POLICY diagramas_objetos ON storage.objects;
CREATE POLICY ge_enlaces_leer ON storage.objects FOR SELECT TO authenticated
    USING (bucket_id = 'ge-enlaces');
CREATE POLICY diagrama_archivos_leer ON storage.objects FOR SELECT TO authenticated
    USING (bucket_id = 'diagrama-archivos' AND public.enlace_visible(public.enlace_de_ruta(name)));
CREATE POLICY diagramas_objetos_admin ON storage.objects FOR ALL TO authenticated
    USING (bucket_id IN ('ge-enlaces', 'diagrama-archivos') AND public.es_admin())
    WITH CHECK (bucket_id IN ('ge-enlaces', 'diagrama-archivos') AND public.es_admin());

-- Actividad de controles: anota consignas y órdenes quien puede modificar los controles de la
-- instalación; los cambios de vista de un control, el administrador.
CREATE OR REPLACE FUNCTION public.registrar_actividad_control(
    p_instalacion_id bigint, p_tipo text, p_anterior text DEFAULT NULL, p_nuevo text DEFAULT NULL,
    p_detalle jsonb DEFAULT NULL, p_clave_agrupacion text DEFAULT NULL)
    RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
DECLARE
    v_usuario uuid := auth.uid();
    v_nombre text;
    v_admin boolean;
BEGIN
    IF v_usuario IS NULL THEN
        RAISE EXCEPTION 'Se necesita una sesión' USING ERRCODE = '42501';
    END IF;
    IF p_tipo IS NULL OR p_tipo NOT IN ('consigna', 'comando', 'vista_control') THEN
        RAISE EXCEPTION 'Tipo de actividad no válido: %', p_tipo USING ERRCODE = '22023';
    END IF;
    IF p_detalle IS NOT NULL AND jsonb_typeof(p_detalle) <> 'object' THEN
        RAISE EXCEPTION 'El detalle debe ser un objeto' USING ERRCODE = '22023';
    END IF;
    SELECT coalesce(nullif(trim(u.nombre), ''), u.email), coalesce(u.rol = 'admin', false)
        INTO v_nombre, v_admin
        FROM public.usuarios u WHERE u.id = v_usuario;
    IF NOT coalesce(v_admin, false)
       AND (p_tipo = 'vista_control'
            OR NOT EXISTS (SELECT 1 FROM public.usuario_instalacion_permisos p
                           WHERE p.usuario_id = v_usuario AND p.instalacion_id = p_instalacion_id
                             AND p.modificar_controles)) THEN
        RAISE EXCEPTION 'Sin derecho a cambiar los controles de esta instalación' USING ERRCODE = '42501';
    END IF;
    INSERT INTO public.instalacion_actividad (instalacion_id, usuario_id, usuario_nombre, usuario_es_admin, tipo,
                                              valor_anterior, valor_nuevo, detalle, clave_agrupacion)
    VALUES (p_instalacion_id, v_usuario, v_nombre, coalesce(v_admin, false), p_tipo, p_anterior, p_nuevo,
            p_detalle, p_clave_agrupacion);
END
$$;
