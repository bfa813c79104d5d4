-- Avisos por correo de cada instalación: una fila por instalación y tipo de alarma (o por regla de alarma
-- del producto que la vigila) con quién recibe el correo, cuánto se espera y si se avisa también al
-- resolverse. Solo los administradores los leen y los escriben (reglas de fila). Reemplazar los de una
-- instalación va dentro de `guardar_instalacion` (087_instalaciones.sql) y copiarlos a otras en
-- `aplicar_avisos_correo`: en los dos casos todo o nada, de modo que un fallo deja los de antes.

-- Lo mismo que comprueba el cliente: sin espacios ni arrobas, una arroba y un punto tras ella.
CREATE FUNCTION public.correos_validos(p_correos text[]) RETURNS boolean
    LANGUAGE sql IMMUTABLE
    AS $$
    SELECT NOT EXISTS (SELECT 1 FROM unnest(coalesce(p_correos, '{}')) c
                       WHERE c IS NULL OR c !~ '^[^[:space:]@]+@[^[:space:]@]+\.[^[:space:]@]+$')
$$;
REVOKE ALL ON FUNCTION public.correos_validos(text[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.correos_validos(text[]) TO authenticated, service_role;

CREATE TABLE public.avisos_correo_config (
    instalacion_id bigint NOT NULL REFERENCES public.instalaciones (id) ON DELETE CASCADE,
    tipo text NOT NULL CHECK (tipo IN ('critical', 'high', 'medium', 'low', 'none', 'sin_conexion', 'velmora')),
    alarma_velmora_id bigint REFERENCES public.alarmas_velmora (id) ON DELETE CASCADE,
    usuarios text[] NOT NULL DEFAULT '{}',
    correos text[] NOT NULL DEFAULT '{}',
    espera_min integer NOT NULL DEFAULT 0 CHECK (espera_min >= 0),
    avisar_resuelta boolean NOT NULL DEFAULT false,
    CONSTRAINT avisos_correo_config_regla CHECK ((tipo = 'velmora') = (alarma_velmora_id IS NOT NULL)),
    CONSTRAINT avisos_correo_config_destinatarios CHECK (cardinality(usuarios) + cardinality(correos) > 0),
    CONSTRAINT avisos_correo_config_correos CHECK (public.correos_validos(correos))
);
CREATE UNIQUE INDEX avisos_correo_config_clave
    ON public.avisos_correo_config (instalacion_id, tipo, coalesce(alarma_velmora_id, 0));

GRANT SELECT, INSERT, UPDATE, DELETE ON public.avisos_correo_config TO authenticated, service_role;
ALTER TABLE public.avisos_correo_config ENABLE ROW LEVEL SECURITY;
CREATE POLICY avisos_correo_config_admin ON public.avisos_correo_config FOR ALL TO authenticated
    USING (public.es_admin()) WITH CHECK (public.es_admin());

-- Las reglas de alarma del producto que vigilan una instalación: las suyas, las que ya tienen estado en
-- ella y las de modelo que la incluyen (sin lista, todas). Cada una con sus destinatarios, exclusiones y
-- estados como listas, igual que las lee el cliente; por id ascendente.
CREATE FUNCTION public.reglas_que_vigilan(p_instalacion bigint) RETURNS SETOF bigint
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
    SELECT a.id FROM public.alarmas_velmora a
    WHERE a.instalacion_id = p_instalacion
       OR (a.ambito = 'modelo' AND (a.instalaciones_ids IS NULL OR p_instalacion = ANY (a.instalaciones_ids)))
       OR EXISTS (SELECT 1 FROM public.alarmas_velmora_estado e
                  WHERE e.alarma_id = a.id AND e.instalacion_id = p_instalacion)
$$;
REVOKE ALL ON FUNCTION public.reglas_que_vigilan(bigint) FROM PUBLIC;

CREATE FUNCTION public.alarmas_velmora_de_instalacion(p_instalacion bigint) RETURNS SETOF jsonb
    LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
BEGIN
    IF NOT public.es_admin() THEN
        RAISE EXCEPTION 'Solo un administrador lee las alarmas de una instalación' USING ERRCODE = '42501';
    END IF;
    RETURN QUERY
    SELECT to_jsonb(a) || jsonb_build_object(
        'alarmas_velmora_destinatarios',
        (SELECT coalesce(jsonb_agg(jsonb_build_object('usuario_id', d.usuario_id)), '[]')
         FROM public.alarmas_velmora_destinatarios d WHERE d.alarma_id = a.id),
        'alarmas_velmora_exclusiones',
        (SELECT coalesce(jsonb_agg(jsonb_build_object('usuario_id', x.usuario_id)), '[]')
         FROM public.alarmas_velmora_exclusiones x WHERE x.alarma_id = a.id),
        'alarmas_velmora_estado',
        (SELECT coalesce(jsonb_agg(to_jsonb(e) ORDER BY e.id), '[]')
         FROM public.alarmas_velmora_estado e WHERE e.alarma_id = a.id))
    FROM public.alarmas_velmora a
    WHERE a.id IN (SELECT public.reglas_que_vigilan(p_instalacion))
    ORDER BY a.id;
END
$$;
REVOKE ALL ON FUNCTION public.alarmas_velmora_de_instalacion(bigint) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.alarmas_velmora_de_instalacion(bigint) TO authenticated, service_role;

-- Las filas de `avisos_correo_config` de una lista JSON de ajustes (claves como las columnas), para una
-- instalación: sin destinatarios no hay fila, y las de reglas que ya no la vigilan se quedan fuera. Lo que
-- no es válido lo rechazan las comprobaciones de la tabla al insertar.
CREATE FUNCTION public.filas_avisos_correo(p_instalacion bigint, p_avisos jsonb)
    RETURNS SETOF public.avisos_correo_config
    LANGUAGE plpgsql STABLE SET search_path = public, pg_temp
    AS $$
BEGIN
    IF jsonb_typeof(p_avisos) <> 'array'
       OR EXISTS (SELECT 1 FROM jsonb_array_elements(p_avisos) f WHERE jsonb_typeof(f) <> 'object') THEN
        RAISE EXCEPTION 'Los avisos deben ser una lista de objetos' USING ERRCODE = '22023';
    END IF;
    RETURN QUERY
    SELECT p_instalacion, r.tipo, r.alarma_velmora_id, coalesce(r.usuarios, '{}'), coalesce(r.correos, '{}'),
           coalesce(r.espera_min, 0), coalesce(r.avisar_resuelta, false)
    FROM jsonb_array_elements(p_avisos) WITH ORDINALITY AS l (f, n),
         LATERAL jsonb_populate_record(NULL::public.avisos_correo_config, l.f - 'instalacion_id') r
    WHERE cardinality(coalesce(r.usuarios, '{}')) + cardinality(coalesce(r.correos, '{}')) > 0
      AND (r.tipo IS DISTINCT FROM 'velmora' OR r.alarma_velmora_id IS NULL
           OR r.alarma_velmora_id IN (SELECT public.reglas_que_vigilan(p_instalacion)))
    ORDER BY l.n;
END
$$;
REVOKE ALL ON FUNCTION public.filas_avisos_correo(bigint, jsonb) FROM PUBLIC;

-- Copia los seis tipos estándar de `p_avisos` a cada instalación de `p_instalaciones`: reemplazando los
-- suyos (`p_reemplazar`) o sumando destinatarios a los que tienen (sin quitar ninguno y con su espera y su
-- aviso al resolverse). Las filas de reglas del producto de las destinatarias no se tocan. Una sola
-- transacción: una fila no válida deja todas como estaban.
CREATE FUNCTION public.aplicar_avisos_correo(p_instalaciones jsonb, p_avisos jsonb, p_reemplazar boolean)
    RETURNS integer
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
DECLARE
    v_destinos bigint[];
    v_tipos constant text[] := ARRAY['critical', 'high', 'medium', 'low', 'none', 'sin_conexion'];
    v_filas integer;
BEGIN
    IF NOT public.es_admin() THEN
        RAISE EXCEPTION 'Solo un administrador copia avisos' USING ERRCODE = '42501';
    END IF;
    IF jsonb_typeof(p_instalaciones) <> 'array' OR jsonb_typeof(p_avisos) <> 'array'
       OR EXISTS (SELECT 1 FROM jsonb_array_elements(p_avisos) f WHERE jsonb_typeof(f) <> 'object') THEN
        RAISE EXCEPTION 'Instalaciones y avisos deben ser listas' USING ERRCODE = '22023';
    END IF;
    v_destinos := public.ids_de_json(p_instalaciones);
    IF cardinality(v_destinos) = 0 THEN
        RETURN 0;
    END IF;

    CREATE TEMP TABLE avisos_origen ON COMMIT DROP AS
    SELECT r.tipo, coalesce(r.usuarios, '{}') AS usuarios, coalesce(r.correos, '{}') AS correos,
           coalesce(r.espera_min, 0) AS espera_min, coalesce(r.avisar_resuelta, false) AS avisar_resuelta,
           l.n
    FROM jsonb_array_elements(p_avisos) WITH ORDINALITY AS l (f, n),
         LATERAL jsonb_populate_record(NULL::public.avisos_correo_config, l.f - 'instalacion_id') r
    WHERE r.tipo IS DISTINCT FROM 'velmora'
      AND cardinality(coalesce(r.usuarios, '{}')) + cardinality(coalesce(r.correos, '{}')) > 0;

    CREATE TEMP TABLE avisos_nuevos (LIKE public.avisos_correo_config) ON COMMIT DROP;
    IF p_reemplazar THEN
        INSERT INTO avisos_nuevos
        SELECT d.id, o.tipo, NULL, o.usuarios, o.correos, o.espera_min, o.avisar_resuelta
        FROM unnest(v_destinos) WITH ORDINALITY AS d (id, k), avisos_origen o
        ORDER BY d.k, o.n;
    ELSE
        INSERT INTO avisos_nuevos
        SELECT d.id, t.tipo, NULL,
               ARRAY(SELECT u FROM unnest(coalesce(x.usuarios, '{}') || coalesce(o.usuarios, '{}'))
                     WITH ORDINALITY AS z (u, m) GROUP BY u ORDER BY min(m)),
               ARRAY(SELECT c FROM unnest(coalesce(x.correos, '{}') || coalesce(o.correos, '{}'))
                     WITH ORDINALITY AS z (c, m) GROUP BY c ORDER BY min(m)),
               coalesce(x.espera_min, o.espera_min), coalesce(x.avisar_resuelta, o.avisar_resuelta)
        FROM unnest(v_destinos) WITH ORDINALITY AS d (id, k)
        CROSS JOIN unnest(v_tipos) WITH ORDINALITY AS t (tipo, j)
        LEFT JOIN public.avisos_correo_config x ON x.instalacion_id = d.id AND x.tipo = t.tipo
        LEFT JOIN LATERAL (SELECT * FROM avisos_origen s WHERE s.tipo = t.tipo ORDER BY s.n LIMIT 1) o ON true
        WHERE (x.tipo IS NOT NULL OR o.tipo IS NOT NULL)
          AND cardinality(coalesce(x.usuarios, '{}') || coalesce(o.usuarios, '{}'))
              + cardinality(coalesce(x.correos, '{}') || coalesce(o.correos, '{}')) > 0
        ORDER BY d.k, t.j;
    END IF;

    DELETE FROM public.avisos_correo_config a WHERE a.instalacion_id = ANY (v_destinos) AND a.tipo = ANY (v_tipos);
    INSERT INTO public.avisos_correo_config SELECT * FROM avisos_nuevos;
    GET DIAGNOSTICS v_filas = ROW_COUNT;
    DROP TABLE avisos_origen, avisos_nuevos;
    RETURN v_filas;
END
$$;
REVOKE ALL ON FUNCTION public.aplicar_avisos_correo(jsonb, jsonb, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.aplicar_avisos_correo(jsonb, jsonb, boolean) TO authenticated, service_role;
