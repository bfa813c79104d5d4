-- Guardado de una instalación entera: su fila, sus enlaces, las carpetas (grupos de enlaces) que los
-- tienen y los accesos directos de los usuarios con su política, en una sola transacción y solo por un
-- administrador; dentro, el recálculo de las instalaciones visibles de los usuarios afectados. Las filas
-- de `usuario_instalacion_permisos` y la política de `usuarios` no las escribe nadie más que quien ya
-- podía (el administrador; a los demás se les niega como siempre).

-- Claves que el cliente da a sus guardados. Un guardado ya hecho (misma clave y mismos parámetros) no
-- vuelve a escribir nada; una clave que ya creó una instalación sigue escribiendo en esa.
CREATE TABLE public.instalaciones_guardados (
    clave uuid NOT NULL,
    huella text NOT NULL,
    instalacion_id bigint NOT NULL REFERENCES public.instalaciones (id) ON DELETE CASCADE,
    guardado_en timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (clave, huella)
);
CREATE INDEX instalaciones_guardados_instalacion_idx ON public.instalaciones_guardados (instalacion_id);
GRANT SELECT, INSERT, UPDATE, DELETE ON public.instalaciones_guardados TO service_role;
ALTER TABLE public.instalaciones_guardados ENABLE ROW LEVEL SECURITY;

-- Lista de ids (números o textos de número) de un valor JSON; vacía si no es una lista.
CREATE FUNCTION public.ids_de_json(p_valor jsonb) RETURNS bigint[]
    LANGUAGE sql IMMUTABLE
    AS $$
    SELECT coalesce(array_agg((x #>> '{}')::bigint), '{}'::bigint[])
    FROM jsonb_array_elements(CASE WHEN jsonb_typeof(p_valor) = 'array' THEN p_valor ELSE '[]'::jsonb END) x
$$;
REVOKE ALL ON FUNCTION public.ids_de_json(jsonb) FROM PUBLIC;

-- Guarda una instalación. `p_id` nulo crea una con `p_instalacion` (o, si la clave ya creó una, escribe en
-- esa); con `p_id`, `p_instalacion` nula deja la fila como está. `p_instalacion` trae las columnas de la
-- fila (`id` y `baja` no se escriben aquí; las que faltan quedan como están).
-- Cada parte nula queda como está:
--   `p_enlaces`: la lista entera de enlaces en su orden; los que traen `id` (de esta instalación) se
--     actualizan, los que no, se insertan, y los guardados que no están en la lista se borran.
--   `p_carpetas`: {"elegidas": [ids], "al_cargar": [ids]}; a las añadidas van todos los enlaces de la
--     instalación tras los que ya tenían, de las quitadas salen.
--   `p_accesos`: {"accesos": [{usuario_id, ver_alarmas, ver_controles, modificar_controles, ver_actividad,
--     politica?}], "al_cargar": [ids de usuario]}; los quitados quedan con `acceso_directo` false y sus
--     permisos; `politica` ({alarmas_severidades, alarmas_dias_max, graficas_minutos_max}) solo si cambió.
--   `p_avisos`: la lista entera de avisos por correo (claves como las columnas de `avisos_correo_config`,
--     094_avisos_correo.sql); reemplaza los de la instalación. Los que no tienen destinatarios no se
--     guardan, los de reglas del producto que ya no la vigilan tampoco, y uno no válido lo deshace todo.
-- Devuelve el id de la instalación.
CREATE FUNCTION public.guardar_instalacion(p_clave uuid, p_id bigint, p_instalacion jsonb, p_enlaces jsonb,
                                           p_carpetas jsonb, p_accesos jsonb, p_avisos jsonb DEFAULT NULL)
    RETURNS bigint
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
DECLARE
    v_id bigint := p_id;
    v_huella text;
    v_hecho bigint;
    v_fila public.instalaciones;
    v_nueva public.instalaciones;
    v_guardados bigint[];
    v_extrano bigint;
    v_enlaces bigint[];
    v_elegidas bigint[];
    v_al_cargar bigint[];
    v_anadidas bigint[];
    v_quitadas bigint[];
    v_grupo bigint;
    v_maximo integer;
    v_actuales uuid[];
    v_antes uuid[];
    v_acceso jsonb;
    v_politica jsonb;
    v_afectados uuid[] := '{}';
BEGIN
    IF NOT public.es_admin() THEN
        RAISE EXCEPTION 'Solo un administrador guarda instalaciones' USING ERRCODE = '42501';
    END IF;
    IF p_instalacion IS NOT NULL AND jsonb_typeof(p_instalacion) <> 'object' THEN
        RAISE EXCEPTION 'La instalación debe ser un objeto' USING ERRCODE = '22023';
    END IF;
    IF p_enlaces IS NOT NULL AND jsonb_typeof(p_enlaces) <> 'array' THEN
        RAISE EXCEPTION 'Los enlaces deben ser una lista' USING ERRCODE = '22023';
    END IF;
    IF p_enlaces IS NOT NULL AND EXISTS (SELECT 1 FROM jsonb_array_elements(p_enlaces) e
                                         WHERE jsonb_typeof(e) <> 'object') THEN
        RAISE EXCEPTION 'Cada enlace debe ser un objeto' USING ERRCODE = '22023';
    END IF;
    IF p_carpetas IS NOT NULL AND (jsonb_typeof(p_carpetas) <> 'object'
                                   OR jsonb_typeof(coalesce(p_carpetas->'elegidas', '[]')) <> 'array'
                                   OR jsonb_typeof(coalesce(p_carpetas->'al_cargar', '[]')) <> 'array') THEN
        RAISE EXCEPTION 'Las carpetas deben ser un objeto con dos listas' USING ERRCODE = '22023';
    END IF;
    IF p_accesos IS NOT NULL AND (jsonb_typeof(p_accesos) <> 'object'
                                  OR jsonb_typeof(coalesce(p_accesos->'accesos', '[]')) <> 'array'
                                  OR jsonb_typeof(coalesce(p_accesos->'al_cargar', '[]')) <> 'array') THEN
        RAISE EXCEPTION 'Los accesos deben ser un objeto con dos listas' USING ERRCODE = '22023';
    END IF;
    IF v_id IS NULL AND p_instalacion IS NULL THEN
        RAISE EXCEPTION 'Una instalación nueva necesita su fila' USING ERRCODE = '22023';
    END IF;

    -- Dos guardados con la misma clave, uno tras otro: el segundo ve lo que dejó el primero.
    IF p_clave IS NOT NULL THEN
        PERFORM pg_advisory_xact_lock(hashtextextended(p_clave::text, 0));
        v_huella := md5(jsonb_build_array(p_id, p_instalacion, p_enlaces, p_carpetas, p_accesos, p_avisos)::text);
        SELECT g.instalacion_id INTO v_hecho FROM public.instalaciones_guardados g
        WHERE g.clave = p_clave AND g.huella = v_huella;
        IF FOUND THEN
            RETURN v_hecho;
        END IF;
        IF v_id IS NULL THEN
            SELECT g.instalacion_id INTO v_id FROM public.instalaciones_guardados g
            WHERE g.clave = p_clave ORDER BY g.guardado_en LIMIT 1;
        END IF;
    END IF;

    -- La fila.
    IF v_id IS NULL THEN
        v_nueva := jsonb_populate_record(NULL::public.instalaciones, p_instalacion - 'id' - 'baja');
        INSERT INTO public.instalaciones (nombre, puestaenmarcha, renovacion, activaciondravium, cliente,
                                          garantiaanterior, mantenimientoanterior, mantenimientoactivado,
                                          puestaenmarchapendiente, renovacionpendiente, latitud, longitud,
                                          cloud_dravium_uuid)
        VALUES (v_nueva.nombre, v_nueva.puestaenmarcha, v_nueva.renovacion, v_nueva.activaciondravium,
                v_nueva.cliente, v_nueva.garantiaanterior, v_nueva.mantenimientoanterior,
                v_nueva.mantenimientoactivado, v_nueva.puestaenmarchapendiente, v_nueva.renovacionpendiente,
                v_nueva.latitud, v_nueva.longitud, v_nueva.cloud_dravium_uuid)
        RETURNING id INTO v_id;
    ELSE
        SELECT * INTO v_fila FROM public.instalaciones WHERE id = v_id FOR UPDATE;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'No existe la instalación %', v_id USING ERRCODE = 'P0002';
        END IF;
        IF p_instalacion IS NOT NULL THEN
            v_nueva := jsonb_populate_record(v_fila, p_instalacion - 'id' - 'baja');
            UPDATE public.instalaciones
            SET nombre = v_nueva.nombre, puestaenmarcha = v_nueva.puestaenmarcha,
                renovacion = v_nueva.renovacion, activaciondravium = v_nueva.activaciondravium,
                cliente = v_nueva.cliente, garantiaanterior = v_nueva.garantiaanterior,
                mantenimientoanterior = v_nueva.mantenimientoanterior,
                mantenimientoactivado = v_nueva.mantenimientoactivado,
                puestaenmarchapendiente = v_nueva.puestaenmarchapendiente,
                renovacionpendiente = v_nueva.renovacionpendiente, latitud = v_nueva.latitud,
                longitud = v_nueva.longitud, cloud_dravium_uuid = v_nueva.cloud_dravium_uuid
            WHERE id = v_id;
        END IF;
    END IF;

    -- Los enlaces: la lista es entera.
    IF p_enlaces IS NOT NULL THEN
        SELECT coalesce(array_agg(e.id), '{}') INTO v_guardados
        FROM public.instalaciones_enlaces e WHERE e.instalacion_id = v_id;
        SELECT x.id INTO v_extrano
        FROM (SELECT (f->>'id')::bigint AS id FROM jsonb_array_elements(p_enlaces) f
              WHERE f->>'id' IS NOT NULL) x
        WHERE NOT x.id = ANY (v_guardados) LIMIT 1;
        IF FOUND THEN
            RAISE EXCEPTION 'El enlace % no es de esta instalación', v_extrano USING ERRCODE = '22023';
        END IF;
        DELETE FROM public.instalaciones_enlaces e
        WHERE e.instalacion_id = v_id
          AND e.id NOT IN (SELECT (f->>'id')::bigint FROM jsonb_array_elements(p_enlaces) f
                           WHERE f->>'id' IS NOT NULL);
        UPDATE public.instalaciones_enlaces e
        SET titulo = r.titulo, url = r.url, modo_diagrama = coalesce(r.modo_diagrama, 'externo'),
            descripcion = r.descripcion, imagen_url = r.imagen_url, capas = coalesce(r.capas, '[]'),
            valores_portada = coalesce(r.valores_portada, '[]'), activo = coalesce(r.activo, true),
            orden = coalesce(r.orden, (l.n - 1)::integer)
        FROM jsonb_array_elements(p_enlaces) WITH ORDINALITY AS l (f, n),
             LATERAL jsonb_populate_record(NULL::public.instalaciones_enlaces, l.f) r
        WHERE l.f->>'id' IS NOT NULL AND e.id = (l.f->>'id')::bigint;
        INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo, url, modo_diagrama, descripcion,
                                                  imagen_url, capas, valores_portada, activo, orden)
        SELECT v_id, r.titulo, r.url, coalesce(r.modo_diagrama, 'externo'), r.descripcion, r.imagen_url,
               coalesce(r.capas, '[]'), coalesce(r.valores_portada, '[]'), coalesce(r.activo, true),
               coalesce(r.orden, (l.n - 1)::integer)
        FROM jsonb_array_elements(p_enlaces) WITH ORDINALITY AS l (f, n),
             LATERAL jsonb_populate_record(NULL::public.instalaciones_enlaces, l.f - 'id') r
        WHERE l.f->>'id' IS NULL
        ORDER BY l.n;
    END IF;

    -- Las carpetas: solo lo que cambió desde la carga.
    IF p_carpetas IS NOT NULL THEN
        v_elegidas := public.ids_de_json(p_carpetas->'elegidas');
        v_al_cargar := public.ids_de_json(p_carpetas->'al_cargar');
        SELECT coalesce(array_agg(DISTINCT g), '{}') INTO v_anadidas
        FROM unnest(v_elegidas) g WHERE NOT g = ANY (v_al_cargar);
        SELECT coalesce(array_agg(DISTINCT g), '{}') INTO v_quitadas
        FROM unnest(v_al_cargar) g WHERE NOT g = ANY (v_elegidas);
        SELECT coalesce(array_agg(e.id ORDER BY e.orden DESC NULLS LAST, e.id), '{}') INTO v_enlaces
        FROM public.instalaciones_enlaces e WHERE e.instalacion_id = v_id;
        -- Sin enlaces no hay nada que poner ni quitar, ni nadie a quien recalcular.
        IF cardinality(v_enlaces) > 0 AND cardinality(v_anadidas) + cardinality(v_quitadas) > 0 THEN
            DELETE FROM public.instalaciones_enlaces_grupo_items i
            WHERE i.grupo_id = ANY (v_quitadas) AND i.enlace_id = ANY (v_enlaces);
            FOREACH v_grupo IN ARRAY v_anadidas LOOP
                SELECT coalesce(max(i.orden), -1) INTO v_maximo
                FROM public.instalaciones_enlaces_grupo_items i WHERE i.grupo_id = v_grupo;
                INSERT INTO public.instalaciones_enlaces_grupo_items (grupo_id, enlace_id, orden)
                SELECT v_grupo, e.id, v_maximo + e.n::integer
                FROM unnest(v_enlaces) WITH ORDINALITY AS e (id, n)
                ON CONFLICT (grupo_id, enlace_id) DO NOTHING;
            END LOOP;
            v_afectados := v_afectados || ARRAY(
                SELECT m.usuario_id FROM public.instalaciones_enlaces_grupos_usuarios m
                WHERE m.grupo_id = ANY (v_anadidas || v_quitadas));
        END IF;
    END IF;

    -- Los accesos directos y la política de sus usuarios.
    IF p_accesos IS NOT NULL THEN
        SELECT coalesce(array_agg((a->>'usuario_id')::uuid), '{}') INTO v_actuales
        FROM jsonb_array_elements(coalesce(p_accesos->'accesos', '[]')) a;
        SELECT coalesce(array_agg((u #>> '{}')::uuid), '{}') INTO v_antes
        FROM jsonb_array_elements(coalesce(p_accesos->'al_cargar', '[]')) u;
        UPDATE public.usuario_instalacion_permisos p SET acceso_directo = false
        WHERE p.instalacion_id = v_id AND p.usuario_id = ANY (v_antes) AND NOT p.usuario_id = ANY (v_actuales);
        INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, acceso_directo, ver_alarmas,
                                                         ver_controles, modificar_controles, ver_actividad)
        SELECT (a->>'usuario_id')::uuid, v_id, true, coalesce((a->>'ver_alarmas')::boolean, false),
               coalesce((a->>'ver_controles')::boolean, false),
               coalesce((a->>'modificar_controles')::boolean, false),
               coalesce((a->>'ver_actividad')::boolean, false)
        FROM jsonb_array_elements(coalesce(p_accesos->'accesos', '[]')) a
        ON CONFLICT (usuario_id, instalacion_id) DO UPDATE
        SET acceso_directo = true, ver_alarmas = EXCLUDED.ver_alarmas, ver_controles = EXCLUDED.ver_controles,
            modificar_controles = EXCLUDED.modificar_controles, ver_actividad = EXCLUDED.ver_actividad;
        FOR v_acceso IN SELECT * FROM jsonb_array_elements(coalesce(p_accesos->'accesos', '[]')) LOOP
            v_politica := v_acceso->'politica';
            IF jsonb_typeof(v_politica) = 'object' THEN
                UPDATE public.usuarios
                SET alarmas_severidades = CASE WHEN jsonb_typeof(v_politica->'alarmas_severidades') = 'array'
                                               THEN ARRAY(SELECT jsonb_array_elements_text(
                                                              v_politica->'alarmas_severidades'))
                                          END,
                    alarmas_dias_max = (v_politica->>'alarmas_dias_max')::integer,
                    graficas_minutos_max = (v_politica->>'graficas_minutos_max')::integer
                WHERE id = (v_acceso->>'usuario_id')::uuid;
            END IF;
        END LOOP;
        v_afectados := v_afectados || v_antes || v_actuales;
    END IF;

    -- Los avisos por correo: la lista es entera.
    IF p_avisos IS NOT NULL THEN
        DELETE FROM public.avisos_correo_config a WHERE a.instalacion_id = v_id;
        INSERT INTO public.avisos_correo_config SELECT * FROM public.filas_avisos_correo(v_id, p_avisos);
    END IF;

    IF cardinality(v_afectados) > 0 THEN
        PERFORM public.sincronizar_instalaciones_visibles(v_afectados);
    END IF;
    IF p_clave IS NOT NULL THEN
        INSERT INTO public.instalaciones_guardados (clave, huella, instalacion_id) VALUES (p_clave, v_huella, v_id);
    END IF;
    RETURN v_id;
END
$$;

REVOKE ALL ON FUNCTION public.guardar_instalacion(uuid, bigint, jsonb, jsonb, jsonb, jsonb, jsonb) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.guardar_instalacion(uuid, bigint, jsonb, jsonb, jsonb, jsonb, jsonb)
    TO authenticated, service_role;
