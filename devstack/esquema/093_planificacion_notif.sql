-- Resumen de planificación por correo: cada cuántas horas sale, a qué direcciones y cuándo salió el último.
-- Solo los administradores leen y escriben estas tablas (reglas de fila: lo que compruebe el cliente no
-- cuenta). `updated_at` lo pone el disparador con el reloj del servidor, nunca el cliente.

CREATE TABLE public.planificacion_notif_config (
    id integer PRIMARY KEY CHECK (id = 1),
    intervalo_horas integer NOT NULL DEFAULT 24 CHECK (intervalo_horas > 0),
    ultimo_envio timestamptz,
    updated_at timestamptz NOT NULL DEFAULT now()
);
INSERT INTO public.planificacion_notif_config (id) VALUES (1);

CREATE TABLE public.planificacion_notif_emails (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    email text NOT NULL,
    created_at timestamptz NOT NULL DEFAULT now(),
    CONSTRAINT planificacion_notif_emails_email_key UNIQUE (email)
);

CREATE FUNCTION public.planificacion_notif_sello() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
BEGIN
    NEW.updated_at := now();
    RETURN NEW;
END
$$;
CREATE TRIGGER planificacion_notif_config_sello BEFORE INSERT OR UPDATE ON public.planificacion_notif_config
    FOR EACH ROW EXECUTE FUNCTION public.planificacion_notif_sello();

GRANT SELECT, INSERT, UPDATE, DELETE ON public.planificacion_notif_config TO authenticated, service_role;
GRANT SELECT, INSERT, DELETE ON public.planificacion_notif_emails TO authenticated, service_role;
ALTER TABLE public.planificacion_notif_config ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.planificacion_notif_emails ENABLE ROW LEVEL SECURITY;

CREATE POLICY planificacion_notif_config_admin ON public.planificacion_notif_config FOR ALL TO authenticated
    USING (public.es_admin()) WITH CHECK (public.es_admin());
CREATE POLICY planificacion_notif_emails_admin ON public.planificacion_notif_emails FOR ALL TO authenticated
    USING (public.es_admin()) WITH CHECK (public.es_admin());

-- Las instalaciones (de alta) que el resumen nombra en `p_ahora`: las que tienen un cambio de cobertura sin
-- marcar como visto (una cobertura vista como activa que ya no lo está) y las que tienen una cobertura activa
-- que vence antes de `p_ahora` más el intervalo. Las fechas son días: cuentan desde su medianoche en la
-- zona de la sesión, como la tarjeta del cliente. `motivo`: "cambio" o "vence".
CREATE FUNCTION public.planificacion_pendientes(p_ahora timestamptz, p_intervalo_horas integer)
    RETURNS TABLE (id bigint, nombre text, motivo text)
    LANGUAGE sql STABLE SET search_path = public, pg_temp
    AS $$
    WITH c AS (
        SELECT i.id, i.nombre,
               coalesce(i.garantiaanterior, true) AS garantia_vista,
               coalesce(i.mantenimientoanterior, true) AS mantenimiento_vista,
               i.puestaenmarcha::timestamp + interval '730 days' AS fin_garantia,
               i.renovacion::timestamp + interval '365 days' AS fin_mantenimiento,
               NOT coalesce(i.puestaenmarchapendiente, false)
                   AND p_ahora::timestamp < i.puestaenmarcha::timestamp + interval '730 days' AS garantia_activa,
               coalesce(i.mantenimientoactivado, true) AND NOT coalesce(i.renovacionpendiente, false)
                   AND p_ahora::timestamp < i.renovacion::timestamp + interval '365 days' AS mantenimiento_activo
        FROM public.instalaciones i
        WHERE NOT i.baja
    )
    SELECT c.id, c.nombre,
           CASE WHEN (c.garantia_vista AND NOT c.garantia_activa)
                     OR (c.mantenimiento_vista AND NOT c.mantenimiento_activo) THEN 'cambio' ELSE 'vence' END
    FROM c
    WHERE (c.garantia_vista AND NOT c.garantia_activa)
       OR (c.mantenimiento_vista AND NOT c.mantenimiento_activo)
       OR (c.garantia_activa AND c.fin_garantia <= p_ahora::timestamp + make_interval(hours => p_intervalo_horas))
       OR (c.mantenimiento_activo
           AND c.fin_mantenimiento <= p_ahora::timestamp + make_interval(hours => p_intervalo_horas))
    ORDER BY c.nombre, c.id
$$;
REVOKE ALL ON FUNCTION public.planificacion_pendientes(timestamptz, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.planificacion_pendientes(timestamptz, integer) TO service_role;
