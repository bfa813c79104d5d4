-- Lecturas de carpetas y de derechos de grupo: "¿es administrador quien pregunta?" se pregunta una vez por
-- consulta (una subconsulta sin correlación que PostgreSQL calcula antes), no una vez por fila. Con miles de
-- carpetas, la pregunta por fila era la mayor parte de la lectura. Las reglas dicen lo mismo que antes.
ALTER POLICY carpetas_leer ON public.carpetas
    USING ((SELECT public.es_admin()) OR public.carpeta_visible(id));
ALTER POLICY permisos_grupos_leer ON public.permisos_grupos
    USING ((SELECT public.es_admin()) OR EXISTS (SELECT 1 FROM public.usuarios_grupos ug
                                                 WHERE ug.grupo_id = permisos_grupos.grupo_id
                                                   AND ug.usuario_id = auth.uid()));
