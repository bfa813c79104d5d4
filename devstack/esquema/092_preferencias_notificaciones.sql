-- Preferencias de avisos de cada usuario: una fila por usuario, que el comprobador de alarmas del backend lee
-- al decidir a quién avisa. Cada usuario lee y escribe solo la suya. Las horas de silencio son texto "HH:MM"
-- (las dos o ninguna). Las instalaciones silenciadas se quedan en las que el usuario puede ver y de las que
-- recibe alarmas: un id de otra se quita al escribir la fila.

CREATE TABLE public.preferencias_notificaciones (
    usuario_id uuid PRIMARY KEY REFERENCES auth.users (id) ON DELETE CASCADE,
    activas boolean NOT NULL DEFAULT true,
    severidades text[],
    avisar_sin_conexion boolean NOT NULL DEFAULT false,
    avisar_resueltas boolean NOT NULL DEFAULT false,
    espera_alarmas_min integer NOT NULL DEFAULT 0 CHECK (espera_alarmas_min >= 0),
    espera_sin_conexion_min integer NOT NULL DEFAULT 30 CHECK (espera_sin_conexion_min >= 0),
    silencio_desde text CHECK (silencio_desde ~ '^([01][0-9]|2[0-3]):[0-5][0-9]$'),
    silencio_hasta text CHECK (silencio_hasta ~ '^([01][0-9]|2[0-3]):[0-5][0-9]$'),
    instalaciones_silenciadas bigint[] NOT NULL DEFAULT '{}',
    created_at timestamptz NOT NULL DEFAULT now(),
    updated_at timestamptz NOT NULL DEFAULT now(),
    CHECK ((silencio_desde IS NULL) = (silencio_hasta IS NULL)),
    CHECK (severidades IS NULL OR severidades <@ ARRAY['critical', 'high', 'medium', 'low', 'none'])
);

GRANT SELECT, INSERT, UPDATE, DELETE ON public.preferencias_notificaciones TO service_role;
GRANT SELECT, INSERT, UPDATE ON public.preferencias_notificaciones TO authenticated;
ALTER TABLE public.preferencias_notificaciones ENABLE ROW LEVEL SECURITY;

CREATE POLICY preferencias_notificaciones_leer ON public.preferencias_notificaciones FOR SELECT
    TO authenticated USING (usuario_id = auth.uid());
CREATE POLICY preferencias_notificaciones_crear ON public.preferencias_notificaciones FOR INSERT
    TO authenticated WITH CHECK (usuario_id = auth.uid());
CREATE POLICY preferencias_notificaciones_cambiar ON public.preferencias_notificaciones FOR UPDATE
    TO authenticated USING (usuario_id = auth.uid()) WITH CHECK (usuario_id = auth.uid());

-- De los ids dados, los de instalaciones que ese usuario puede silenciar, en su orden y sin repetir: todas
-- para un administrador; si no, las de su lista de visibles de las que recibe alarmas. Definidor: la lista y
-- los permisos se leen sin pasar por las reglas de fila.
CREATE FUNCTION public.instalaciones_silenciables(p_usuario uuid, p_ids bigint[]) RETURNS bigint[]
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
    SELECT coalesce(array_agg(d.id ORDER BY d.orden), '{}')
    FROM (SELECT i.id, min(i.orden) AS orden
          FROM unnest(p_ids) WITH ORDINALITY AS i (id, orden)
          WHERE i.id IS NOT NULL
          GROUP BY i.id) d
    WHERE EXISTS (SELECT 1 FROM public.instalaciones inst WHERE inst.id = d.id)
      AND EXISTS (
          SELECT 1 FROM public.usuarios u
          WHERE u.id = p_usuario
            AND (u.rol = 'admin'
                 OR (u.instalaciones_visibles_ids IS NOT NULL
                     AND d.id::text = ANY (u.instalaciones_visibles_ids)
                     AND EXISTS (SELECT 1 FROM public.usuario_instalacion_permisos p
                                 WHERE p.usuario_id = p_usuario AND p.instalacion_id = d.id
                                   AND p.ver_alarmas IS TRUE))))
$$;
REVOKE ALL ON FUNCTION public.instalaciones_silenciables(uuid, bigint[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.instalaciones_silenciables(uuid, bigint[]) TO authenticated, service_role;

CREATE FUNCTION public.preferencias_notificaciones_antes_de_escribir() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
BEGIN
    IF current_user IN ('anon', 'authenticated') THEN
        NEW.instalaciones_silenciadas :=
            public.instalaciones_silenciables(NEW.usuario_id, coalesce(NEW.instalaciones_silenciadas, '{}'));
    END IF;
    RETURN NEW;
END
$$;
CREATE TRIGGER preferencias_notificaciones_antes_de_escribir
    BEFORE INSERT OR UPDATE ON public.preferencias_notificaciones
    FOR EACH ROW EXECUTE FUNCTION public.preferencias_notificaciones_antes_de_escribir();
