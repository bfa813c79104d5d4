-- Carruseles de la aplicación: el cubo de sus imágenes (lectura pública, escritura de administradores) y el
-- orden de un carrusel escrito en una sola transacción.

INSERT INTO storage.buckets (id, name, public, file_size_limit, allowed_mime_types) VALUES
    ('carousel-imagenes', 'carousel-imagenes', true, 10485760, ARRAY['image/png', 'image/jpeg', 'image/webp'])
    ON CONFLICT (id) DO NOTHING;

CREATE POLICY carrusel_objetos_leer ON storage.objects FOR SELECT TO anon, authenticated
    USING (bucket_id = 'carousel-imagenes');
CREATE POLICY carrusel_objetos_subir ON storage.objects FOR INSERT TO authenticated
    WITH CHECK (bucket_id = 'carousel-imagenes' AND public.es_admin());
CREATE POLICY carrusel_objetos_cambiar ON storage.objects FOR UPDATE TO authenticated
    USING (bucket_id = 'carousel-imagenes' AND public.es_admin())
    WITH CHECK (bucket_id = 'carousel-imagenes' AND public.es_admin());
CREATE POLICY carrusel_objetos_borrar ON storage.objects FOR DELETE TO authenticated
    USING (bucket_id = 'carousel-imagenes' AND public.es_admin());

-- Pone `orden` 0, 1, 2… a las filas de `p_pantalla` en el orden de `p_ids`. Solo administradores; todas o
-- ninguna: un id que no es de ese carrusel, uno repetido o un fallo a medias deshace la llamada entera.
CREATE OR REPLACE FUNCTION public.ordenar_carrusel(p_pantalla text, p_ids bigint[]) RETURNS void
    LANGUAGE plpgsql
    SET search_path = public, pg_temp
    AS $$
DECLARE
    cambiadas integer;
BEGIN
    IF NOT public.es_admin() THEN
        RAISE EXCEPTION 'Solo un administrador ordena los carruseles' USING ERRCODE = '42501';
    END IF;
    IF p_ids IS NULL OR cardinality(p_ids) = 0 THEN
        RETURN;
    END IF;
    IF (SELECT count(DISTINCT x) FROM unnest(p_ids) AS x) <> cardinality(p_ids) THEN
        RAISE EXCEPTION 'Un id repetido en el orden' USING ERRCODE = '22023';
    END IF;
    UPDATE public.carousel_imagenes c
        SET orden = o.posicion - 1
        FROM unnest(p_ids) WITH ORDINALITY AS o(id, posicion)
        WHERE c.id = o.id AND c.pantalla = p_pantalla;
    GET DIAGNOSTICS cambiadas = ROW_COUNT;
    IF cambiadas <> cardinality(p_ids) THEN
        RAISE EXCEPTION 'El orden nombra imágenes que no son de este carrusel' USING ERRCODE = '22023';
    END IF;
END
$$;
REVOKE ALL ON FUNCTION public.ordenar_carrusel(text, bigint[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.ordenar_carrusel(text, bigint[]) TO authenticated, service_role;
