-- Borrar respuestas de formularios y leer lo que enseñan sus listas. Solo el emisor borra sus filas (regla de
-- fila de 093), y con la fila se van sus adjuntos (los de las dos partes, bajo "<formulario>/<respuesta>/" en "formulario_adjuntos") y su PDF. El
-- disparador borra las filas de storage.objects y deja en la cola los ficheros, que el servicio de
-- almacenamiento quita del disco tras la petición.

CREATE TABLE devstack.objetos_por_borrar (
    id bigserial PRIMARY KEY,
    bucket_id text NOT NULL,
    name text NOT NULL
);
GRANT ALL ON devstack.objetos_por_borrar TO service_role;
GRANT USAGE ON SEQUENCE devstack.objetos_por_borrar_id_seq TO service_role;

CREATE FUNCTION public.formularios_respuestas_al_borrar() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
BEGIN
    -- La segunda carpeta de un adjunto es el tramo del id de su fila (único): no depende del formulario, que
    -- puede haberse borrado, ni de las entradas que escribió el cliente.
    WITH borrados AS (
        DELETE FROM storage.objects o
        WHERE (o.bucket_id = 'formulario_adjuntos' AND (storage.foldername(o.name))[1] <> 'logos'
               AND (storage.foldername(o.name))[2] = public.formulario_tramo_ruta(OLD.id))
           OR (o.bucket_id = 'formulario_pdfs' AND OLD.pdf_path IS NOT NULL AND o.name = OLD.pdf_path)
        RETURNING o.bucket_id, o.name)
    INSERT INTO devstack.objetos_por_borrar (bucket_id, name) SELECT bucket_id, name FROM borrados;
    RETURN OLD;
END
$$;
REVOKE ALL ON FUNCTION public.formularios_respuestas_al_borrar() FROM PUBLIC;

CREATE TRIGGER formularios_respuestas_al_borrar AFTER DELETE ON public.formularios_respuestas
    FOR EACH ROW EXECUTE FUNCTION public.formularios_respuestas_al_borrar();

-- El receptor de una respuesta lee la definición de su formulario (la embebe su lista de recibidos para
-- enseñar los campos), aunque el formulario no sea de los que él puede usar; y el emisor, la de lo que envió.
CREATE FUNCTION public.formulario_de_una_respuesta_propia(p_formulario text) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
    SELECT auth.uid() IS NOT NULL AND EXISTS (
        SELECT 1 FROM public.formularios_respuestas r
        WHERE r.formulario_id = p_formulario AND (r.receptor_id = auth.uid() OR r.created_by = auth.uid()))
$$;
REVOKE ALL ON FUNCTION public.formulario_de_una_respuesta_propia(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.formulario_de_una_respuesta_propia(text) TO authenticated;

CREATE POLICY formularios_builder_de_respuesta ON public.formularios_builder FOR SELECT TO authenticated
    USING (public.formulario_de_una_respuesta_propia(id));
