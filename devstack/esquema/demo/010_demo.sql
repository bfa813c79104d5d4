-- Datos de demostración: una empresa, tres instalaciones con enlaces y coordenadas. Las cuentas
-- (administrador y usuario) las crea ./scripts/devstack con las contraseñas de devstack/ajustes.json.
INSERT INTO public.empresas (id, nombre) VALUES (1, 'Velmora Demo SL');

INSERT INTO public.instalaciones (id, nombre, cliente, puestaenmarcha, renovacion, activaciondravium,
                                  baja, latitud, longitud, cloud_dravium_uuid) VALUES
    (1, 'Supermercado Centro', 'Alimentación Centro', '2023-04-12', '2026-04-12', '2023-04-20', false,
     40.416775, -3.703790, 'demo-dispositivo-1'),
    (2, 'Cámaras Puerto', 'Frigoríficos del Puerto', '2022-09-01', '2025-09-01', '2022-09-10', false,
     39.469907, -0.376288, 'demo-dispositivo-2'),
    (3, 'Hotel Playa', 'Hoteles Mediterráneo', '2024-02-15', '2027-02-15', '2024-03-01', false,
     36.721261, -4.421266, NULL);
SELECT setval(pg_get_serial_sequence('public.instalaciones', 'id'), 3);
SELECT setval(pg_get_serial_sequence('public.empresas', 'id'), 1);

INSERT INTO public.instalaciones_enlaces (id, instalacion_id, titulo, descripcion, activo, orden) VALUES
    (1, 1, 'Sala de máquinas', 'Central frigorífica y murales', true, 0),
    (2, 1, 'Climatización', 'Rooftop y fancoils', true, 1),
    (3, 2, 'Cámaras de congelación', 'Tres cámaras a -20 °C', true, 0),
    (4, 3, 'Producción de ACS', 'Bomba de calor y acumuladores', true, 0);
SELECT setval(pg_get_serial_sequence('public.instalaciones_enlaces', 'id'), 4);

INSERT INTO public.app_versiones (canal, version, url, release_notes) VALUES
    ('estable', '2.3.7', 'https://example.invalid/velmora_update.exe', '• Versión de demostración');
