-- Publicación de un diagrama en una sola transacción y con la hora del servidor: se bloquea la fila del
-- enlace (dos publicaciones del mismo enlace van una tras otra), se comprueba que nadie más publicó desde
-- la referencia que da quien publica (la hora de la publicación que vio, con 1 s de margen), se escribe
-- el documento, se quita el borrador y se apunta la versión. Devuelve la hora de la publicación, la
-- referencia de la siguiente. Las reglas de fila son las de siempre: solo los administradores escriben.
--
-- La negativa es el error PT409 (HTTP 409) con el autor y la hora de la otra publicación en sus detalles
-- como objeto JSON {"autor": nombre o null, "publicado_en": hora}; con p_forzar se publica igualmente.

CREATE FUNCTION public.publicar_diagrama(
    p_enlace bigint,
    p_contenido jsonb,
    p_nota text DEFAULT '',
    p_referencia timestamptz DEFAULT NULL,
    p_forzar boolean DEFAULT false
) RETURNS timestamptz LANGUAGE plpgsql SECURITY INVOKER AS $$
DECLARE
    v_ahora timestamptz := date_trunc('milliseconds', clock_timestamp());
    v_en timestamptz;
    v_por uuid;
    v_autor text;
BEGIN
    IF p_contenido IS NULL OR jsonb_typeof(p_contenido) <> 'object' THEN
        RAISE EXCEPTION 'el documento no es un objeto' USING ERRCODE = '22023';
    END IF;
    PERFORM 1 FROM public.instalaciones_enlaces WHERE id = p_enlace FOR NO KEY UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'new row violates row-level security policy for table "diagramas"'
            USING ERRCODE = '42501';
    END IF;
    SELECT actualizado_en, actualizado_por INTO v_en, v_por
        FROM public.diagramas WHERE enlace_id = p_enlace FOR UPDATE;
    IF NOT p_forzar AND v_en IS NOT NULL AND v_por IS DISTINCT FROM auth.uid()
       AND (p_referencia IS NULL OR v_en > p_referencia + interval '1 second') THEN
        SELECT nullif(btrim(nombre), '') INTO v_autor FROM public.usuarios WHERE id = v_por;
        RAISE EXCEPTION 'Otro usuario publicó el diagrama después de la referencia'
            USING ERRCODE = 'PT409',
                  DETAIL = json_build_object('autor', v_autor, 'publicado_en', v_en)::text;
    END IF;
    INSERT INTO public.diagramas AS d
        (enlace_id, contenido, actualizado_en, actualizado_por, borrador, borrador_en, borrador_por)
        VALUES (p_enlace, p_contenido, v_ahora, auth.uid(), NULL, NULL, NULL)
        ON CONFLICT (enlace_id) DO UPDATE SET
            contenido = EXCLUDED.contenido,
            actualizado_en = EXCLUDED.actualizado_en,
            actualizado_por = EXCLUDED.actualizado_por,
            borrador = NULL,
            borrador_en = NULL,
            borrador_por = NULL;
    INSERT INTO public.diagramas_versiones (enlace_id, contenido, nota, publicado_por, publicado_en)
        VALUES (p_enlace, p_contenido, btrim(coalesce(p_nota, '')), auth.uid(), v_ahora);
    RETURN v_ahora;
END $$;

REVOKE ALL ON FUNCTION public.publicar_diagrama(bigint, jsonb, text, timestamptz, boolean) FROM PUBLIC, anon;
GRANT EXECUTE ON FUNCTION public.publicar_diagrama(bigint, jsonb, text, timestamptz, boolean) TO authenticated;
