-- Funciones RPC de inicio, sesión y registro de accesos.

CREATE OR REPLACE FUNCTION public.registrar_acceso(
    p_evento text, p_plataforma text, p_dispositivo text, p_version text, p_usuario uuid DEFAULT NULL)
    RETURNS TABLE (id bigint, token text)
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
#variable_conflict use_column
DECLARE
    v_actor uuid := auth.uid();
BEGIN
    IF v_actor IS NULL THEN
        RAISE EXCEPTION 'Se necesita una sesión' USING ERRCODE = '42501';
    END IF;
    IF p_evento IS NULL OR p_evento NOT IN ('inicio_sesion', 'apertura_app', 'personificacion_inicio', 'personificacion_fin') THEN
        RAISE EXCEPTION 'Evento no válido: %', p_evento USING ERRCODE = '22023';
    END IF;
    IF p_usuario IS NOT NULL AND p_usuario <> v_actor AND NOT public.es_admin() THEN
        RAISE EXCEPTION 'Solo un administrador anota accesos de otro usuario' USING ERRCODE = '42501';
    END IF;
    RETURN QUERY
    INSERT INTO public.registro_accesos AS r (token, usuario_id, actor_id, evento, plataforma, dispositivo, version_app,
                                              ultimo_latido, cerrado)
    VALUES (encode(extensions.gen_random_bytes(24), 'hex'), coalesce(p_usuario, v_actor),
            CASE WHEN p_usuario IS NULL THEN NULL ELSE v_actor END, p_evento, p_plataforma, p_dispositivo, p_version,
            CASE WHEN p_usuario IS NULL THEN now() END, p_usuario IS NOT NULL)
    RETURNING r.id, r.token;
END
$$;

CREATE OR REPLACE FUNCTION public.latido_acceso(p_id bigint, p_token text)
    RETURNS void
    LANGUAGE sql SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
    UPDATE public.registro_accesos SET ultimo_latido = now()
    WHERE id = p_id AND token = p_token AND usuario_id = auth.uid() AND NOT cerrado
$$;

CREATE OR REPLACE FUNCTION public.cerrar_acceso(p_id bigint, p_token text, p_evento text, p_momento timestamptz DEFAULT NULL)
    RETURNS void
    LANGUAGE sql SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
    UPDATE public.registro_accesos
    SET cerrado = true, evento_cierre = p_evento, cerrado_en = coalesce(p_momento, now()), ultimo_latido = now()
    WHERE id = p_id AND token = p_token AND usuario_id = auth.uid() AND NOT cerrado
$$;

-- Intento fallido: se anota con el usuario de ese correo (si existe); como mucho 20 por correo cada
-- 10 minutos, para que nadie llene la tabla.
CREATE OR REPLACE FUNCTION public.registrar_intento_fallido(
    p_email text, p_plataforma text, p_dispositivo text, p_version text)
    RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
DECLARE
    v_email text := lower(trim(coalesce(p_email, '')));
BEGIN
    IF v_email = '' THEN
        RAISE EXCEPTION 'Falta el correo' USING ERRCODE = '22023';
    END IF;
    IF (SELECT count(*) FROM public.registro_accesos
        WHERE lower(email) = v_email AND evento = 'intento_fallido'
          AND creado_en > now() - interval '10 minutes') >= 20 THEN
        RAISE EXCEPTION 'Demasiados intentos fallidos para este correo' USING ERRCODE = 'PT429';
    END IF;
    INSERT INTO public.registro_accesos (usuario_id, evento, email, plataforma, dispositivo, version_app, cerrado)
    VALUES ((SELECT u.id FROM public.usuarios u WHERE lower(u.email) = v_email LIMIT 1),
            'intento_fallido', v_email, p_plataforma, p_dispositivo, p_version, true);
END
$$;

CREATE OR REPLACE FUNCTION public.email_ya_registrado(p_email text)
    RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
    SELECT EXISTS (SELECT 1 FROM auth.users WHERE lower(email) = lower(trim(p_email)))
$$;

CREATE OR REPLACE FUNCTION public.existe_peticion_pendiente(p_email text)
    RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
    SELECT EXISTS (SELECT 1 FROM public.usuarios_peticion
                   WHERE lower(email) = lower(trim(p_email)) AND estado = 'pendiente')
$$;

-- Compara con el hash bcrypt guardado; la contraseña nunca se guarda en claro.
CREATE OR REPLACE FUNCTION public.peticion_pendiente_password_valida(p_email text, p_password text)
    RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
    SELECT EXISTS (
        SELECT 1 FROM public.usuarios_peticion
        WHERE lower(email) = lower(trim(p_email)) AND estado = 'pendiente'
          AND password LIKE '$2%'
          AND extensions.crypt(coalesce(p_password, ''), regexp_replace(password, '^\$2[by]\$', '$2a$')) =
              regexp_replace(password, '^\$2[by]\$', '$2a$'))
$$;

REVOKE ALL ON FUNCTION public.registrar_acceso(text, text, text, text, uuid), public.latido_acceso(bigint, text),
    public.cerrar_acceso(bigint, text, text, timestamptz), public.registrar_intento_fallido(text, text, text, text),
    public.email_ya_registrado(text), public.existe_peticion_pendiente(text),
    public.peticion_pendiente_password_valida(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.registrar_acceso(text, text, text, text, uuid), public.latido_acceso(bigint, text),
    public.cerrar_acceso(bigint, text, text, timestamptz) TO authenticated, service_role;
GRANT EXECUTE ON FUNCTION public.registrar_intento_fallido(text, text, text, text), public.email_ya_registrado(text),
    public.existe_peticion_pendiente(text), public.peticion_pendiente_password_valida(text, text)
    TO anon, authenticated, service_role;
