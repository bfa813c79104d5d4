-- Almacén de archivos de demostración: tres carpetas raíz (sin portada: se ven con su icono) y dos
-- grupos. "Oficina" ve y edita las tres; "Técnicos" edita "Contratos 2025" y solo ve "Manuales técnicos".
-- Las cuentas entran en sus grupos al crearlas (`grupos` de cada cuenta en devstack/ajustes.json).
INSERT INTO public.carpetas (id, nombre, descripcion, imagen_scale, ver_por_defecto, created_at) VALUES
    ('demo-contratos', 'Contratos 2025', 'Contratos de mantenimiento firmados', 1.0, true, '2025-01-15T09:00:00.000'),
    ('demo-manuales', 'Manuales técnicos', 'Fichas y manuales de los equipos', 1.0, true, '2025-01-15T09:05:00.000'),
    ('demo-administracion', 'Administración', 'Facturas y presupuestos', 1.0, false, '2025-01-15T09:10:00.000');

INSERT INTO public.grupos (id, nombre, descripcion) VALUES
    (1, 'Oficina', 'Administración y dirección'),
    (2, 'Técnicos', 'Técnicos de campo');
SELECT setval(pg_get_serial_sequence('public.grupos', 'id'), 2);

INSERT INTO public.permisos_grupos (grupo_id, carpeta_id, puede_ver, puede_editar) VALUES
    (1, 'demo-contratos', true, true),
    (1, 'demo-manuales', true, true),
    (1, 'demo-administracion', true, true),
    (2, 'demo-contratos', true, true),
    (2, 'demo-manuales', true, false);
