-- Roles, esquema auth y utilidades comunes del backend local.
-- Los roles son del clúster: se crean solo si faltan.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'anon') THEN
        CREATE ROLE anon NOLOGIN NOINHERIT;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'authenticated') THEN
        CREATE ROLE authenticated NOLOGIN NOINHERIT;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'service_role') THEN
        CREATE ROLE service_role NOLOGIN NOINHERIT BYPASSRLS;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'authenticator') THEN
        CREATE ROLE authenticator LOGIN NOINHERIT;
    END IF;
END
$$;
GRANT anon, authenticated, service_role TO authenticator;

CREATE SCHEMA IF NOT EXISTS extensions;
CREATE EXTENSION IF NOT EXISTS pgcrypto WITH SCHEMA extensions;
GRANT USAGE ON SCHEMA extensions TO anon, authenticated, service_role;

GRANT USAGE ON SCHEMA public TO anon, authenticated, service_role;
REVOKE CREATE ON SCHEMA public FROM PUBLIC;

-- Usuarios de autenticación: solo los usa el código propio del servidor (rol service_role).
CREATE SCHEMA IF NOT EXISTS auth;
GRANT USAGE ON SCHEMA auth TO anon, authenticated, service_role;

CREATE TABLE auth.users (
    id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
    email text NOT NULL,
    encrypted_password text,
    email_confirmed_at timestamptz DEFAULT now(),
    raw_app_meta_data jsonb NOT NULL DEFAULT '{"provider":"email","providers":["email"]}',
    raw_user_meta_data jsonb NOT NULL DEFAULT '{}',
    created_at timestamptz NOT NULL DEFAULT now(),
    updated_at timestamptz NOT NULL DEFAULT now(),
    last_sign_in_at timestamptz,
    banned_until timestamptz
);
CREATE UNIQUE INDEX users_email_key ON auth.users (lower(email));

CREATE TABLE auth.sessions (
    id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
    user_id uuid NOT NULL REFERENCES auth.users (id) ON DELETE CASCADE,
    metodo text NOT NULL DEFAULT 'password',
    created_at timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE auth.refresh_tokens (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    token text NOT NULL UNIQUE,
    session_id uuid NOT NULL REFERENCES auth.sessions (id) ON DELETE CASCADE,
    revoked boolean NOT NULL DEFAULT false,
    revoked_at timestamptz,
    parent text,
    created_at timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE auth.one_time_tokens (
    token_hash text PRIMARY KEY,
    user_id uuid NOT NULL REFERENCES auth.users (id) ON DELETE CASCADE,
    type text NOT NULL,
    created_at timestamptz NOT NULL DEFAULT now(),
    used boolean NOT NULL DEFAULT false
);

-- Códigos de restablecimiento de contraseña (se guardan con hash, nunca en claro).
CREATE TABLE auth.codigos_reset (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    user_id uuid NOT NULL REFERENCES auth.users (id) ON DELETE CASCADE,
    codigo_hash text NOT NULL,
    creado_en timestamptz NOT NULL DEFAULT now(),
    expira_en timestamptz NOT NULL,
    usado boolean NOT NULL DEFAULT false,
    intentos integer NOT NULL DEFAULT 0
);

GRANT ALL ON ALL TABLES IN SCHEMA auth TO service_role;

-- Quién llama, desde los claims del JWT de la petición.
CREATE OR REPLACE FUNCTION auth.jwt() RETURNS jsonb
    LANGUAGE sql STABLE
    AS $$ SELECT coalesce(nullif(current_setting('request.jwt.claims', true), ''), '{}')::jsonb $$;

CREATE OR REPLACE FUNCTION auth.uid() RETURNS uuid
    LANGUAGE sql STABLE
    AS $$ SELECT nullif(auth.jwt() ->> 'sub', '')::uuid $$;

CREATE OR REPLACE FUNCTION auth.role() RETURNS text
    LANGUAGE sql STABLE
    AS $$ SELECT nullif(auth.jwt() ->> 'role', '') $$;

CREATE OR REPLACE FUNCTION auth.email() RETURNS text
    LANGUAGE sql STABLE
    AS $$ SELECT nullif(auth.jwt() ->> 'email', '') $$;

GRANT EXECUTE ON FUNCTION auth.jwt(), auth.uid(), auth.role(), auth.email() TO anon, authenticated, service_role;

-- Alta directa de una cuenta (datos de demostración y pruebas); solo para el propietario del esquema.
CREATE OR REPLACE FUNCTION auth.crear_usuario(p_email text, p_password text, p_id uuid DEFAULT NULL)
    RETURNS uuid
    LANGUAGE sql
    AS $$
    INSERT INTO auth.users (id, email, encrypted_password)
    VALUES (coalesce(p_id, gen_random_uuid()), p_email, extensions.crypt(p_password, extensions.gen_salt('bf', 6)))
    ON CONFLICT ((lower(email))) DO UPDATE SET encrypted_password = EXCLUDED.encrypted_password, updated_at = now()
    RETURNING id
$$;
REVOKE ALL ON FUNCTION auth.crear_usuario(text, text, uuid) FROM PUBLIC;

-- Correo saliente del devstack: lo que se enviaría por e-mail queda aquí (las pruebas lo leen).
CREATE SCHEMA IF NOT EXISTS devstack;
CREATE TABLE devstack.buzon_salida (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    destinatario text NOT NULL,
    asunto text NOT NULL,
    cuerpo text NOT NULL,
    datos jsonb NOT NULL DEFAULT '{}',
    creado_en timestamptz NOT NULL DEFAULT now()
);
GRANT USAGE ON SCHEMA devstack TO service_role;
GRANT ALL ON devstack.buzon_salida TO service_role;
