-- Derechos de un usuario en su ficha: el permiso de un formulario fijado de una vez, y el registro de
-- accesos que lee también su propio usuario.

-- La decisión propia de un usuario sobre un formulario, en una transacción y una a una por usuario y
-- formulario: se borra la que hubiera y, si se concede, queda una fila `permitido` verdadero; si se quita
-- y uno de sus grupos lo da, una denegación; si se quita y ningún grupo lo da, ninguna fila. Solo la llama
-- un administrador.
CREATE OR REPLACE FUNCTION public.fijar_permiso_formulario(p_usuario_id uuid, p_formulario_id text,
                                                           p_valor boolean)
    RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
BEGIN
    IF NOT public.es_admin() THEN
        RAISE EXCEPTION 'Solo un administrador cambia los formularios de un usuario' USING ERRCODE = '42501';
    END IF;
    IF p_usuario_id IS NULL OR p_formulario_id IS NULL OR p_valor IS NULL THEN
        RAISE EXCEPTION 'Faltan datos del permiso' USING ERRCODE = '22023';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('fijar_permiso_formulario'),
                                  hashtext(p_usuario_id::text || '/' || p_formulario_id));
    DELETE FROM public.formularios_permisos_usuarios
    WHERE formulario_id = p_formulario_id AND usuario_id = p_usuario_id;
    IF p_valor THEN
        INSERT INTO public.formularios_permisos_usuarios (formulario_id, usuario_id, permitido)
        VALUES (p_formulario_id, p_usuario_id, true);
    ELSIF EXISTS (SELECT 1 FROM public.formularios_permisos_grupos g
                  JOIN public.usuarios_grupos ug ON ug.grupo_id = g.grupo_id
                  WHERE g.formulario_id = p_formulario_id AND ug.usuario_id = p_usuario_id) THEN
        INSERT INTO public.formularios_permisos_usuarios (formulario_id, usuario_id, permitido)
        VALUES (p_formulario_id, p_usuario_id, false);
    END IF;
END
$$;
REVOKE ALL ON FUNCTION public.fijar_permiso_formulario(uuid, text, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.fijar_permiso_formulario(uuid, text, boolean) TO authenticated, service_role;

-- El registro de accesos lo leen los administradores y cada usuario sus propias entradas; nadie lo escribe
-- desde fuera de sus funciones.
DROP POLICY IF EXISTS accesos_leer ON public.registro_accesos;
CREATE POLICY accesos_leer ON public.registro_accesos FOR SELECT TO authenticated
    USING (usuario_id = auth.uid() OR public.es_admin());
REVOKE INSERT, UPDATE, DELETE ON public.registro_accesos FROM anon, authenticated;
CREATE INDEX IF NOT EXISTS registro_accesos_usuario_idx ON public.registro_accesos (usuario_id, creado_en DESC);
CREATE INDEX IF NOT EXISTS registro_accesos_actor_idx ON public.registro_accesos (actor_id, creado_en DESC);
