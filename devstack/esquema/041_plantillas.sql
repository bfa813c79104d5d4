-- Reglas de fila de la biblioteca de plantillas de diagramas: la leen todos los usuarios con sesión;
-- crear, renombrar, mover y borrar plantillas y grupos es de quien puede editar diagramas (el
-- administrador), y nadie guarda una plantilla en nombre de otro.

DROP POLICY plantillas_grupos_todo ON public.diagrama_plantillas_grupos;
CREATE POLICY plantillas_grupos_leer ON public.diagrama_plantillas_grupos FOR SELECT TO authenticated
    USING (true);
CREATE POLICY plantillas_grupos_crear ON public.diagrama_plantillas_grupos FOR INSERT TO authenticated
    WITH CHECK (public.es_admin());
CREATE POLICY plantillas_grupos_cambiar ON public.diagrama_plantillas_grupos FOR UPDATE TO authenticated
    USING (public.es_admin()) WITH CHECK (public.es_admin());
CREATE POLICY plantillas_grupos_borrar ON public.diagrama_plantillas_grupos FOR DELETE TO authenticated
    USING (public.es_admin());

DROP POLICY plantillas_todo ON public.diagrama_plantillas;
CREATE POLICY plantillas_leer ON public.diagrama_plantillas FOR SELECT TO authenticated USING (true);
CREATE POLICY plantillas_crear ON public.diagrama_plantillas FOR INSERT TO authenticated
    WITH CHECK (public.es_admin() AND (creado_por IS NULL OR creado_por = auth.uid()));
CREATE POLICY plantillas_cambiar ON public.diagrama_plantillas FOR UPDATE TO authenticated
    USING (public.es_admin()) WITH CHECK (public.es_admin());
CREATE POLICY plantillas_borrar ON public.diagrama_plantillas FOR DELETE TO authenticated
    USING (public.es_admin());

-- El autor no cambia después de guardar.
CREATE FUNCTION public.diagrama_plantillas_autor_fijo() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF current_user IN ('authenticated', 'anon') AND NEW.creado_por IS DISTINCT FROM OLD.creado_por THEN
        RAISE EXCEPTION 'new row violates row-level security policy for table "diagrama_plantillas"'
            USING ERRCODE = '42501';
    END IF;
    RETURN NEW;
END $$;

CREATE TRIGGER diagrama_plantillas_antes_de_cambiar BEFORE UPDATE ON public.diagrama_plantillas
    FOR EACH ROW EXECUTE FUNCTION public.diagrama_plantillas_autor_fijo();
