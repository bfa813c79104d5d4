-- Almacenamiento: cubos y objetos como filas (los bytes, en la carpeta de datos del servidor) con
-- reglas de fila para subir, leer, listar, mover y borrar.
CREATE SCHEMA IF NOT EXISTS storage;
GRANT USAGE ON SCHEMA storage TO anon, authenticated, service_role;

CREATE TABLE storage.buckets (
    id text PRIMARY KEY,
    name text NOT NULL,
    public boolean NOT NULL DEFAULT false,
    file_size_limit bigint,
    allowed_mime_types text[],
    created_at timestamptz NOT NULL DEFAULT now(),
    updated_at timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE storage.objects (
    id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
    bucket_id text NOT NULL REFERENCES storage.buckets (id),
    name text NOT NULL,
    owner uuid,
    metadata jsonb,
    created_at timestamptz NOT NULL DEFAULT now(),
    updated_at timestamptz NOT NULL DEFAULT now(),
    last_accessed_at timestamptz NOT NULL DEFAULT now(),
    UNIQUE (bucket_id, name)
);

-- Carpetas de un nombre de objeto ("a/b/c.png" → {a,b}).
CREATE OR REPLACE FUNCTION storage.foldername(name text) RETURNS text[]
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT (string_to_array(name, '/'))[1:array_length(string_to_array(name, '/'), 1) - 1] $$;
GRANT EXECUTE ON FUNCTION storage.foldername(text) TO anon, authenticated, service_role;

GRANT SELECT ON storage.buckets TO anon, authenticated;
GRANT SELECT, INSERT, UPDATE, DELETE ON storage.objects TO anon, authenticated;
GRANT ALL ON storage.buckets, storage.objects TO service_role;
ALTER TABLE storage.objects ENABLE ROW LEVEL SECURITY;

INSERT INTO storage.buckets (id, name, public) VALUES
    ('usuarios', 'usuarios', true),
    ('ge-enlaces', 'ge-enlaces', true),
    ('diagrama-archivos', 'diagrama-archivos', false),
    ('releases', 'releases', true);

-- usuarios: cada cual escribe solo en "perfil/<su id>/"; el administrador en todo el cubo.
CREATE POLICY usuarios_leer ON storage.objects FOR SELECT TO authenticated
    USING (bucket_id = 'usuarios');
CREATE POLICY usuarios_subir ON storage.objects FOR INSERT TO authenticated
    WITH CHECK (bucket_id = 'usuarios' AND ((storage.foldername(name))[1] = 'perfil'
                AND (storage.foldername(name))[2] = auth.uid()::text OR public.es_admin()));
CREATE POLICY usuarios_cambiar ON storage.objects FOR UPDATE TO authenticated
    USING (bucket_id = 'usuarios' AND ((storage.foldername(name))[1] = 'perfil'
           AND (storage.foldername(name))[2] = auth.uid()::text OR public.es_admin()))
    WITH CHECK (bucket_id = 'usuarios' AND ((storage.foldername(name))[1] = 'perfil'
                AND (storage.foldername(name))[2] = auth.uid()::text OR public.es_admin()));
CREATE POLICY usuarios_borrar ON storage.objects FOR DELETE TO authenticated
    USING (bucket_id = 'usuarios' AND ((storage.foldername(name))[1] = 'perfil'
           AND (storage.foldername(name))[2] = auth.uid()::text OR public.es_admin()));

-- releases: instaladores y sus firmas; se leen por su URL pública, solo el administrador escribe.
CREATE POLICY releases_admin ON storage.objects FOR ALL TO authenticated
    USING (bucket_id = 'releases' AND public.es_admin())
    WITH CHECK (bucket_id = 'releases' AND public.es_admin());

-- Imágenes de diagramas y archivos de botones: cualquier usuario con sesión.
CREATE POLICY diagramas_objetos ON storage.objects FOR ALL TO authenticated
    USING (bucket_id IN ('ge-enlaces', 'diagrama-archivos'))
    WITH CHECK (bucket_id IN ('ge-enlaces', 'diagrama-archivos'));
