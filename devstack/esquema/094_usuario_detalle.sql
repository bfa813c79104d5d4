-- Ficha de un usuario: un token del cloud lo tiene una sola fila, y el correo de la cuenta sigue al de la
-- fila cuando lo cambia un administrador.

-- Un token del cloud ya asignado a otra fila se rechaza como lo hace una clave única (23505, con el nombre
-- de la restricción en el mensaje), solo en lo que piden los clientes: los datos de prueba, con el rol del
-- servidor o sin sesión, pueden repetir un token.
CREATE OR REPLACE FUNCTION public.usuarios_token_unico() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
BEGIN
    IF NEW.cloud_dravium_token IS NULL OR
       (TG_OP = 'UPDATE' AND NEW.cloud_dravium_token IS NOT DISTINCT FROM OLD.cloud_dravium_token) OR
       coalesce(auth.role(), '') NOT IN ('anon', 'authenticated')
    THEN
        RETURN NEW;
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('usuarios_cloud_dravium_token_key'));
    IF EXISTS (SELECT 1 FROM public.usuarios u
               WHERE u.cloud_dravium_token = NEW.cloud_dravium_token AND u.id <> NEW.id) THEN
        RAISE EXCEPTION 'duplicate key value violates unique constraint "usuarios_cloud_dravium_token_key"'
            USING ERRCODE = 'unique_violation', CONSTRAINT = 'usuarios_cloud_dravium_token_key',
                  DETAIL = 'Key (cloud_dravium_token) already exists.';
    END IF;
    RETURN NEW;
END
$$;
REVOKE ALL ON FUNCTION public.usuarios_token_unico() FROM PUBLIC;
CREATE TRIGGER usuarios_token_unico BEFORE INSERT OR UPDATE OF cloud_dravium_token ON public.usuarios
    FOR EACH ROW EXECUTE FUNCTION public.usuarios_token_unico();

-- El correo con el que se entra es el de la fila: cuando un administrador lo cambia, cambia también el de
-- la cuenta (un correo que ya tiene otra cuenta hace fallar el cambio entero).
CREATE OR REPLACE FUNCTION public.usuarios_correo_a_cuenta() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
BEGIN
    IF NEW.email IS NOT NULL AND btrim(NEW.email) <> '' AND NEW.email IS DISTINCT FROM OLD.email AND
       public.es_admin() THEN
        UPDATE auth.users SET email = lower(btrim(NEW.email)), updated_at = now() WHERE id = NEW.id;
    END IF;
    RETURN NEW;
END
$$;
REVOKE ALL ON FUNCTION public.usuarios_correo_a_cuenta() FROM PUBLIC;
CREATE TRIGGER usuarios_correo_a_cuenta AFTER UPDATE OF email ON public.usuarios
    FOR EACH ROW EXECUTE FUNCTION public.usuarios_correo_a_cuenta();
