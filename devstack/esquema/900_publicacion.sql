-- Tablas que escuchan los canales de la aplicación (avisos-<uid>: notificaciones; alarmas-velmora-<uid>:
-- las tres de alarmas). Va al final del esquema para publicar cada una que ya exista.
DO $$
DECLARE
    v_tabla text;
BEGIN
    FOREACH v_tabla IN ARRAY ARRAY['notificaciones', 'alarmas_velmora', 'alarmas_velmora_estado',
                                   'alarmas_velmora_exclusiones'] LOOP
        IF to_regclass('public.' || v_tabla) IS NOT NULL THEN
            PERFORM realtime.publicar(('public.' || v_tabla)::regclass);
        END IF;
    END LOOP;
END
$$;
