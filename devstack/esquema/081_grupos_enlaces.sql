-- Miembros de los grupos de enlaces, orden de sus elementos, las marcas de ocultar y de acceso directo
-- de los permisos, y las funciones del asistente de grupos: guardar un grupo con sus elementos,
-- miembros y permisos, borrarlo, y recalcular las instalaciones visibles de unos usuarios. Cada
-- función es de administrador y corre en una sola transacción: si algo falla, nada cambia.

ALTER TABLE public.instalaciones_enlaces_grupo_items ADD COLUMN IF NOT EXISTS orden integer NOT NULL DEFAULT 0;
ALTER TABLE public.usuario_instalacion_permisos ADD COLUMN IF NOT EXISTS ocultar_instalacion boolean;
ALTER TABLE public.usuario_instalacion_permisos ADD COLUMN IF NOT EXISTS acceso_directo boolean;

-- Un miembro de un grupo; se va con el grupo o con el usuario.
CREATE TABLE public.instalaciones_enlaces_grupos_usuarios (
    grupo_id bigint NOT NULL REFERENCES public.instalaciones_enlaces_grupos (id) ON DELETE CASCADE,
    usuario_id uuid NOT NULL REFERENCES public.usuarios (id) ON DELETE CASCADE,
    PRIMARY KEY (grupo_id, usuario_id)
);

-- Clave que el cliente da a la creación de un grupo: repetir el mismo guardado reutiliza su grupo.
CREATE TABLE public.instalaciones_enlaces_grupos_guardados (
    clave uuid PRIMARY KEY,
    grupo_id bigint NOT NULL REFERENCES public.instalaciones_enlaces_grupos (id) ON DELETE CASCADE,
    guardado_en timestamptz NOT NULL DEFAULT now()
);

GRANT SELECT, INSERT, UPDATE, DELETE ON public.instalaciones_enlaces_grupos_usuarios TO authenticated, service_role;
GRANT SELECT, INSERT, UPDATE, DELETE ON public.instalaciones_enlaces_grupos_guardados TO service_role;
ALTER TABLE public.instalaciones_enlaces_grupos_usuarios ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.instalaciones_enlaces_grupos_guardados ENABLE ROW LEVEL SECURITY;

-- Miembros: cada cual lee los suyos; el administrador los gestiona.
CREATE POLICY grupos_usuarios_leer ON public.instalaciones_enlaces_grupos_usuarios FOR SELECT TO authenticated
    USING (usuario_id = auth.uid());
CREATE POLICY grupos_usuarios_admin ON public.instalaciones_enlaces_grupos_usuarios FOR ALL TO authenticated
    USING (public.es_admin()) WITH CHECK (public.es_admin());

-- Instalaciones que ve un usuario según las tablas: las de los enlaces de sus grupos menos las que
-- tiene ocultas, más las de acceso directo (que gana a ocultar). Primero las de los grupos, en el orden
-- de sus elementos; luego las directas. Siempre una lista, vacía si no ve ninguna.
CREATE FUNCTION public.instalaciones_visibles_calculadas(p_usuario uuid) RETURNS text[]
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
    WITH de_grupos AS (
        SELECT e.instalacion_id AS id, min(i.grupo_id) AS grupo, min(i.orden) AS orden, min(i.id) AS item
        FROM public.instalaciones_enlaces_grupos_usuarios m
        JOIN public.instalaciones_enlaces_grupo_items i ON i.grupo_id = m.grupo_id
        JOIN public.instalaciones_enlaces e ON e.id = i.enlace_id
        WHERE m.usuario_id = p_usuario AND e.instalacion_id IS NOT NULL
        GROUP BY e.instalacion_id),
    marcas AS (
        SELECT p.instalacion_id AS id, p.ocultar_instalacion IS TRUE AS oculta, p.acceso_directo IS TRUE AS directa
        FROM public.usuario_instalacion_permisos p
        WHERE p.usuario_id = p_usuario AND (p.ocultar_instalacion IS TRUE OR p.acceso_directo IS TRUE)),
    todas AS (
        SELECT g.id, 0 AS fuente, g.grupo, g.orden, g.item FROM de_grupos g
        WHERE NOT EXISTS (SELECT 1 FROM marcas m WHERE m.id = g.id AND m.oculta AND NOT m.directa)
        UNION ALL
        SELECT m.id, 1, 0, 0, m.id FROM marcas m
        WHERE m.directa AND NOT EXISTS (SELECT 1 FROM de_grupos g WHERE g.id = m.id))
    SELECT coalesce(array_agg(id::text ORDER BY fuente, grupo, orden, item), '{}'::text[]) FROM todas
$$;
REVOKE ALL ON FUNCTION public.instalaciones_visibles_calculadas(uuid) FROM PUBLIC;

CREATE FUNCTION public.exigir_admin_grupos() RETURNS void
    LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
BEGIN
    IF NOT public.es_admin() THEN
        RAISE EXCEPTION 'Solo un administrador gestiona los grupos de enlaces' USING ERRCODE = '42501';
    END IF;
END
$$;
REVOKE ALL ON FUNCTION public.exigir_admin_grupos() FROM PUBLIC;

-- Recalcula y escribe entera la lista de instalaciones visibles de cada usuario dado.
CREATE FUNCTION public.sincronizar_instalaciones_visibles(p_usuarios uuid[]) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
BEGIN
    PERFORM public.exigir_admin_grupos();
    UPDATE public.usuarios u SET instalaciones_visibles_ids = public.instalaciones_visibles_calculadas(u.id)
    WHERE u.id = ANY (coalesce(p_usuarios, '{}'::uuid[]));
END
$$;

-- Guarda un grupo entero. `p_grupo` nulo crea uno (o, si la clave ya creó uno, vuelve a escribir ese);
-- `p_datos` trae titulo, descripcion, imagen_url y activo; `p_enlaces`, los enlaces en su orden, y
-- `p_usuarios`, los miembros (nulos: los que hay no cambian); `p_permisos`, una entrada por usuario con
-- sus permisos cargados: usuario_id, instalaciones (las que cubrió su carga y siguen en el grupo),
-- filas (los seis indicadores por instalación) y sus tres límites. Las filas sin ningún indicador a true no se escriben. Al final
-- recalcula las instalaciones visibles de los miembros de antes y de ahora y de los usuarios de
-- `p_permisos`. Devuelve el id del grupo.
CREATE FUNCTION public.guardar_grupo_enlaces(p_clave uuid, p_grupo bigint, p_datos jsonb, p_enlaces bigint[],
                                             p_usuarios uuid[], p_permisos jsonb) RETURNS bigint
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
DECLARE
    v_grupo bigint := p_grupo;
    v_afectados uuid[];
    v_permiso jsonb;
    v_usuario uuid;
BEGIN
    PERFORM public.exigir_admin_grupos();
    IF p_datos IS NULL OR jsonb_typeof(p_datos) <> 'object' OR nullif(trim(p_datos->>'titulo'), '') IS NULL THEN
        RAISE EXCEPTION 'El grupo necesita un nombre' USING ERRCODE = '22023';
    END IF;
    IF p_permisos IS NOT NULL AND jsonb_typeof(p_permisos) <> 'array' THEN
        RAISE EXCEPTION 'Los permisos deben ser una lista' USING ERRCODE = '22023';
    END IF;
    IF v_grupo IS NULL AND p_clave IS NOT NULL THEN
        SELECT g.grupo_id INTO v_grupo FROM public.instalaciones_enlaces_grupos_guardados g WHERE g.clave = p_clave;
    END IF;
    IF v_grupo IS NULL THEN
        INSERT INTO public.instalaciones_enlaces_grupos (titulo, descripcion, imagen_url, activo)
        VALUES (trim(p_datos->>'titulo'), nullif(trim(p_datos->>'descripcion'), ''), p_datos->>'imagen_url',
                coalesce((p_datos->>'activo')::boolean, true))
        RETURNING id INTO v_grupo;
        IF p_clave IS NOT NULL THEN
            INSERT INTO public.instalaciones_enlaces_grupos_guardados (clave, grupo_id) VALUES (p_clave, v_grupo);
        END IF;
    ELSE
        UPDATE public.instalaciones_enlaces_grupos
        SET titulo = trim(p_datos->>'titulo'), descripcion = nullif(trim(p_datos->>'descripcion'), ''),
            imagen_url = p_datos->>'imagen_url', activo = coalesce((p_datos->>'activo')::boolean, true)
        WHERE id = v_grupo;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'No existe el grupo %', v_grupo USING ERRCODE = 'P0002';
        END IF;
    END IF;

    SELECT coalesce(array_agg(m.usuario_id), '{}') INTO v_afectados
    FROM public.instalaciones_enlaces_grupos_usuarios m WHERE m.grupo_id = v_grupo;

    -- Sin lista (el cliente no pudo leer las del grupo), los elementos o los miembros quedan como están.
    IF p_enlaces IS NOT NULL THEN
        DELETE FROM public.instalaciones_enlaces_grupo_items WHERE grupo_id = v_grupo;
        INSERT INTO public.instalaciones_enlaces_grupo_items (grupo_id, enlace_id, orden)
        SELECT v_grupo, e.id, (e.n - 1)::integer FROM unnest(p_enlaces) WITH ORDINALITY AS e (id, n)
        ON CONFLICT (grupo_id, enlace_id) DO NOTHING;
    END IF;
    IF p_usuarios IS NOT NULL THEN
        DELETE FROM public.instalaciones_enlaces_grupos_usuarios WHERE grupo_id = v_grupo;
        INSERT INTO public.instalaciones_enlaces_grupos_usuarios (grupo_id, usuario_id)
        SELECT DISTINCT v_grupo, u FROM unnest(p_usuarios) AS u;
        v_afectados := v_afectados || p_usuarios;
    END IF;

    FOR v_permiso IN SELECT * FROM jsonb_array_elements(coalesce(p_permisos, '[]'::jsonb)) LOOP
        v_usuario := (v_permiso->>'usuario_id')::uuid;
        DELETE FROM public.usuario_instalacion_permisos p
        WHERE p.usuario_id = v_usuario
          AND p.instalacion_id IN (SELECT (x #>> '{}')::bigint
                                   FROM jsonb_array_elements(coalesce(v_permiso->'instalaciones', '[]')) x);
        INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, ver_alarmas, ver_controles,
                                                         modificar_controles, ver_actividad, ocultar_instalacion,
                                                         acceso_directo)
        SELECT v_usuario, (f->>'instalacion_id')::bigint, coalesce((f->>'ver_alarmas')::boolean, false),
               coalesce((f->>'ver_controles')::boolean, false),
               coalesce((f->>'modificar_controles')::boolean, false),
               coalesce((f->>'ver_actividad')::boolean, false),
               coalesce((f->>'ocultar_instalacion')::boolean, false),
               coalesce((f->>'acceso_directo')::boolean, false)
        FROM jsonb_array_elements(coalesce(v_permiso->'filas', '[]')) f
        WHERE (f->>'instalacion_id')::bigint IN (SELECT (x #>> '{}')::bigint
                                                 FROM jsonb_array_elements(coalesce(v_permiso->'instalaciones', '[]')) x)
          AND (coalesce((f->>'ver_alarmas')::boolean, false) OR coalesce((f->>'ver_controles')::boolean, false)
               OR coalesce((f->>'modificar_controles')::boolean, false)
               OR coalesce((f->>'ver_actividad')::boolean, false)
               OR coalesce((f->>'ocultar_instalacion')::boolean, false)
               OR coalesce((f->>'acceso_directo')::boolean, false));
        UPDATE public.usuarios
        SET alarmas_severidades = CASE WHEN jsonb_typeof(v_permiso->'alarmas_severidades') = 'array'
                                       THEN ARRAY(SELECT jsonb_array_elements_text(v_permiso->'alarmas_severidades'))
                                  END,
            alarmas_dias_max = (v_permiso->>'alarmas_dias_max')::integer,
            graficas_minutos_max = (v_permiso->>'graficas_minutos_max')::integer
        WHERE id = v_usuario;
        v_afectados := v_afectados || v_usuario;
    END LOOP;

    PERFORM public.sincronizar_instalaciones_visibles(v_afectados);
    RETURN v_grupo;
END
$$;

-- Borra un grupo (sus elementos y miembros van con él) y recalcula lo que ven sus miembros. Un grupo
-- que ya no existe no cambia nada.
CREATE FUNCTION public.eliminar_grupo_enlaces(p_grupo bigint) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
DECLARE
    v_miembros uuid[];
BEGIN
    PERFORM public.exigir_admin_grupos();
    SELECT coalesce(array_agg(m.usuario_id), '{}') INTO v_miembros
    FROM public.instalaciones_enlaces_grupos_usuarios m WHERE m.grupo_id = p_grupo;
    DELETE FROM public.instalaciones_enlaces_grupos WHERE id = p_grupo;
    PERFORM public.sincronizar_instalaciones_visibles(v_miembros);
END
$$;

REVOKE ALL ON FUNCTION public.sincronizar_instalaciones_visibles(uuid[]),
    public.guardar_grupo_enlaces(uuid, bigint, jsonb, bigint[], uuid[], jsonb),
    public.eliminar_grupo_enlaces(bigint) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.sincronizar_instalaciones_visibles(uuid[]),
    public.guardar_grupo_enlaces(uuid, bigint, jsonb, bigint[], uuid[], jsonb),
    public.eliminar_grupo_enlaces(bigint) TO authenticated, service_role;
