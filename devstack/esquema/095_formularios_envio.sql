-- El envío de los formularios: los estados que puede escribir un cliente, los cubos de los adjuntos y de los
-- PDF con sus reglas, los destinatarios activos y el interruptor que hace fallar el procesado en las pruebas.

-- Un destinatario desactivado sigue en la lista del constructor pero no recibe los formularios.
ALTER TABLE public.formulario_destinatarios ADD COLUMN IF NOT EXISTS activo boolean NOT NULL DEFAULT true;

-- Un cliente solo escribe los estados del envío ("subiendo_adjuntos", "pendiente_receptor", "pendiente" y
-- "error"); los demás los pone el procesado. Una fila que el procesado ya tiene (sus estados) no la mueve un
-- cliente a ningún otro: ni un fallo que llega tarde la marca como fallida, ni vuelve atrás a "pendiente"
-- para procesarla (y mandar los correos) otra vez. Lo que sí hace un cliente sigue: reintentar desde
-- "error" y el camino del receptor ("pendiente_receptor" a "pendiente").
CREATE OR REPLACE FUNCTION public.formularios_respuestas_antes_de_escribir() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
BEGIN
    IF current_user NOT IN ('anon', 'authenticated') THEN
        RETURN NEW;
    END IF;
    IF NEW.estado_envio NOT IN ('subiendo_adjuntos', 'pendiente_receptor', 'pendiente', 'error')
       AND (TG_OP = 'INSERT' OR NEW.estado_envio IS DISTINCT FROM OLD.estado_envio) THEN
        RAISE EXCEPTION 'El estado % lo pone solo el procesado del backend', NEW.estado_envio
            USING ERRCODE = '42501';
    END IF;
    IF TG_OP = 'UPDATE' AND NEW.estado_envio IS DISTINCT FROM OLD.estado_envio
       AND OLD.estado_envio IN ('procesando_emisor', 'procesando_receptor', 'enviado_emisor', 'enviado',
                                'completado') THEN
        RAISE EXCEPTION 'La respuesta ya la tiene el procesado (%): un cliente no la pasa a %',
            OLD.estado_envio, NEW.estado_envio USING ERRCODE = '42501';
    END IF;
    IF TG_OP = 'INSERT' THEN
        NEW.id := gen_random_uuid()::text;
        NEW.pdf_path := NULL;
        NEW.created_at := now();
    ELSIF NEW.id IS DISTINCT FROM OLD.id OR NEW.created_by IS DISTINCT FROM OLD.created_by
          OR NEW.pdf_path IS DISTINCT FROM OLD.pdf_path OR NEW.created_at IS DISTINCT FROM OLD.created_at THEN
        RAISE EXCEPTION 'El id, el emisor, el PDF y la fecha de una respuesta no los cambia un cliente'
            USING ERRCODE = '42501';
    END IF;
    RETURN NEW;
END
$$;

-- El tramo de ruta de un id, como lo escribe el cliente: tal cual si solo tiene a-z, 0-9, "_" y "-"; si no, en
-- minúsculas con "-" en lugar de cada carácter fuera de esos (uno por unidad UTF-16: un carácter fuera del
-- plano básico deja dos) y "-" con los 8 primeros hex del SHA-1 del id.
CREATE FUNCTION public.formulario_tramo_ruta(p_id text) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT
    AS $$
    SELECT CASE WHEN p_id ~ '^[a-z0-9_-]+$' THEN p_id
           ELSE regexp_replace(regexp_replace(lower(p_id), '[\U00010000-\U0010FFFF]', '--', 'g'),
                               '[^a-z0-9_-]', '-', 'g')
                || '-' || left(encode(extensions.digest(convert_to(p_id, 'UTF8'), 'sha1'), 'hex'), 8)
           END
$$;

-- ¿Es quien llama el emisor o el receptor de la respuesta `p_respuesta`, y es `p_formulario` (la primera
-- carpeta del adjunto) el tramo de ruta del formulario de esa respuesta? Así nadie deja archivos de una fila
-- suya bajo la carpeta de otro formulario.
CREATE FUNCTION public.formulario_respuesta_participa(p_formulario text, p_respuesta text) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
    SELECT auth.uid() IS NOT NULL AND EXISTS (
        SELECT 1 FROM public.formularios_respuestas r
        WHERE r.id = p_respuesta
          AND public.formulario_tramo_ruta(r.formulario_id) = p_formulario
          AND (r.created_by = auth.uid() OR r.receptor_id = auth.uid()))
$$;
REVOKE ALL ON FUNCTION public.formulario_respuesta_participa(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.formulario_respuesta_participa(text, text) TO authenticated, service_role;

-- ¿Es `p_nombre` el PDF de una respuesta de la que participa quien llama?
CREATE FUNCTION public.formulario_pdf_participa(p_nombre text) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
    SELECT auth.uid() IS NOT NULL AND EXISTS (
        SELECT 1 FROM public.formularios_respuestas r
        WHERE r.pdf_path = p_nombre AND (r.created_by = auth.uid() OR r.receptor_id = auth.uid()))
$$;
REVOKE ALL ON FUNCTION public.formulario_pdf_participa(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.formulario_pdf_participa(text) TO authenticated, service_role;

INSERT INTO storage.buckets (id, name, public) VALUES
    ('formulario_adjuntos', 'formulario_adjuntos', false),
    ('formulario_pdfs', 'formulario_pdfs', false);

-- Adjuntos: "<formulario>/<respuesta>/…" lo escriben y leen el emisor y el receptor de esa respuesta, y solo
-- bajo la carpeta de su formulario;
-- "logos/…" lo escribe un administrador y lo lee cualquiera con sesión.
CREATE POLICY formulario_adjuntos_leer ON storage.objects FOR SELECT TO authenticated
    USING (bucket_id = 'formulario_adjuntos' AND (
        (storage.foldername(name))[1] = 'logos'
        OR (storage.foldername(name))[1] <> 'logos' AND public.formulario_respuesta_participa((storage.foldername(name))[1], (storage.foldername(name))[2])));
CREATE POLICY formulario_adjuntos_subir ON storage.objects FOR INSERT TO authenticated
    WITH CHECK (bucket_id = 'formulario_adjuntos' AND (
        ((storage.foldername(name))[1] = 'logos' AND public.es_admin())
        OR (storage.foldername(name))[1] <> 'logos' AND public.formulario_respuesta_participa((storage.foldername(name))[1], (storage.foldername(name))[2])));
CREATE POLICY formulario_adjuntos_cambiar ON storage.objects FOR UPDATE TO authenticated
    USING (bucket_id = 'formulario_adjuntos' AND (
        ((storage.foldername(name))[1] = 'logos' AND public.es_admin())
        OR (storage.foldername(name))[1] <> 'logos' AND public.formulario_respuesta_participa((storage.foldername(name))[1], (storage.foldername(name))[2])))
    WITH CHECK (bucket_id = 'formulario_adjuntos' AND (
        ((storage.foldername(name))[1] = 'logos' AND public.es_admin())
        OR (storage.foldername(name))[1] <> 'logos' AND public.formulario_respuesta_participa((storage.foldername(name))[1], (storage.foldername(name))[2])));
CREATE POLICY formulario_adjuntos_borrar ON storage.objects FOR DELETE TO authenticated
    USING (bucket_id = 'formulario_adjuntos' AND (
        ((storage.foldername(name))[1] = 'logos' AND public.es_admin())
        OR (storage.foldername(name))[1] <> 'logos' AND public.formulario_respuesta_participa((storage.foldername(name))[1], (storage.foldername(name))[2])));

-- PDF: los lee el emisor y el receptor de su respuesta; los escribe solo el procesado.
CREATE POLICY formulario_pdfs_leer ON storage.objects FOR SELECT TO authenticated
    USING (bucket_id = 'formulario_pdfs' AND public.formulario_pdf_participa(name));

-- Interruptores de fallo del devstack: con una fila de su nombre, esa función contesta 500 sin hacer nada.
CREATE TABLE devstack.fallos_funciones (
    funcion text PRIMARY KEY
);
GRANT ALL ON devstack.fallos_funciones TO service_role;
