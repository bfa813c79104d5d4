-- Reglas de fila de los diagramas: nadie publica ni guarda borradores en nombre de otro, y el
-- historial de publicaciones solo crece.

CREATE FUNCTION public.diagramas_autoria() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF current_user NOT IN ('authenticated', 'anon') THEN
        RETURN NEW;
    END IF;
    IF NEW.actualizado_por IS NOT NULL
       AND (TG_OP = 'INSERT' OR NEW.actualizado_por IS DISTINCT FROM OLD.actualizado_por)
       AND NEW.actualizado_por IS DISTINCT FROM auth.uid() THEN
        RAISE EXCEPTION 'new row violates row-level security policy for table "diagramas"'
            USING ERRCODE = '42501';
    END IF;
    IF NEW.borrador_por IS NOT NULL
       AND (TG_OP = 'INSERT' OR NEW.borrador_por IS DISTINCT FROM OLD.borrador_por)
       AND NEW.borrador_por IS DISTINCT FROM auth.uid() THEN
        RAISE EXCEPTION 'new row violates row-level security policy for table "diagramas"'
            USING ERRCODE = '42501';
    END IF;
    RETURN NEW;
END $$;

CREATE TRIGGER diagramas_antes_de_escribir BEFORE INSERT OR UPDATE ON public.diagramas
    FOR EACH ROW EXECUTE FUNCTION public.diagramas_autoria();

DROP POLICY diagramas_versiones_todo ON public.diagramas_versiones;
CREATE POLICY diagramas_versiones_leer ON public.diagramas_versiones FOR SELECT TO authenticated USING (true);
CREATE POLICY diagramas_versiones_apuntar ON public.diagramas_versiones FOR INSERT TO authenticated
    WITH CHECK (public.es_admin() AND (publicado_por IS NULL OR publicado_por = auth.uid()));

-- Solo los administradores editan diagramas: todos los usuarios con sesión los leen, solo ellos publican,
-- guardan borradores o los borran.
DROP POLICY diagramas_todo ON public.diagramas;
CREATE POLICY diagramas_leer ON public.diagramas FOR SELECT TO authenticated USING (true);
CREATE POLICY diagramas_crear ON public.diagramas FOR INSERT TO authenticated WITH CHECK (public.es_admin());
CREATE POLICY diagramas_cambiar ON public.diagramas FOR UPDATE TO authenticated
    USING (public.es_admin()) WITH CHECK (public.es_admin());
CREATE POLICY diagramas_borrar ON public.diagramas FOR DELETE TO authenticated USING (public.es_admin());
