-- Eliminar un formulario desde el constructor de una vez: la definición queda inactiva y sus destinatarios
-- se borran en la misma transacción, o no cambia nada. Un id sin fila (un formulario que nunca se guardó) no
-- cambia nada. Solo un administrador.
CREATE OR REPLACE FUNCTION public.borrar_formulario(p_id text) RETURNS void
    LANGUAGE plpgsql SET search_path = public, pg_temp
    AS $$
BEGIN
    IF NOT public.es_admin() THEN
        RAISE EXCEPTION 'Solo un administrador elimina los formularios' USING ERRCODE = '42501';
    END IF;
    -- Primero los destinatarios: de un formulario ya inactivo no se ven (ni se borran).
    DELETE FROM public.formulario_destinatarios WHERE formulario_id = p_id;
    UPDATE public.formularios_builder SET activo = false WHERE id = p_id;
END
$$;
REVOKE ALL ON FUNCTION public.borrar_formulario(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.borrar_formulario(text) TO authenticated, service_role;
