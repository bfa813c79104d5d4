-- Datos de demostración: una empresa, instalaciones con enlaces y coordenadas (las dos primeras en
-- equipos del simulador del cloud, con alarmas abiertas). Las cuentas
-- (administrador y usuario) las crea ./scripts/devstack con las contraseñas de devstack/ajustes.json.
INSERT INTO public.empresas (id, nombre) VALUES (1, 'Velmora Demo SL');

INSERT INTO public.instalaciones (id, nombre, cliente, puestaenmarcha, renovacion, activaciondravium,
                                  baja, latitud, longitud, cloud_dravium_uuid) VALUES
    (1, 'Supermercado Centro', 'Alimentación Centro', '2023-04-12', '2026-04-12', '2023-04-20', false,
     40.416775, -3.703790, '7c1e4a52-0001-4b8e-9a10-5f3c2d1e0001'),
    (2, 'Cámaras Puerto', 'Frigoríficos del Puerto', '2022-09-01', '2025-09-01', '2022-09-10', false,
     39.469907, -0.376288, '7c1e4a52-0002-4b8e-9a10-5f3c2d1e0002'),
    (3, 'Hotel Playa', 'Hoteles Mediterráneo', '2024-02-15', '2027-02-15', '2024-03-01', false,
     36.721261, -4.421266, NULL),
    (4, 'Obrador Norte', 'Panaderías del Norte', '2023-01-10', '2026-01-10', '2023-01-20', false,
     43.263013, -2.934985, NULL),
    (5, 'Logística Ebro', 'Transportes Ebro', '2022-05-03', '2025-05-03', '2022-05-10', false,
     41.648823, -0.889085, NULL),
    (6, 'Mercado Triana', 'Mercados de Sevilla', '2024-06-01', '2027-06-01', '2024-06-10', false,
     37.385900, -6.003000, 'demo-dispositivo-sin-respuesta'),
    (7, 'Supermercado Chamberí', 'Alimentación Centro', '2023-09-01', '2026-09-01', '2023-09-05', false,
     40.434800, -3.703400, '7c1e4a52-0001-4b8e-9a10-5f3c2d1e0001'),
    (8, 'Clínica Diagonal', 'Salud Mediterránea', '2024-11-20', '2027-11-20', '2024-12-01', false,
     41.394800, 2.151800, NULL);
SELECT setval(pg_get_serial_sequence('public.instalaciones', 'id'), 8);
SELECT setval(pg_get_serial_sequence('public.empresas', 'id'), 1);

INSERT INTO public.instalaciones_enlaces (id, instalacion_id, titulo, descripcion, activo, orden) VALUES
    (1, 1, 'Sala de máquinas', 'Central frigorífica y murales', true, 0),
    (2, 1, 'Climatización', 'Rooftop y fancoils', true, 1),
    (3, 2, 'Cámaras de congelación', 'Tres cámaras a -20 °C', true, 0),
    (4, 3, 'Producción de ACS', 'Bomba de calor y acumuladores', true, 0);
SELECT setval(pg_get_serial_sequence('public.instalaciones_enlaces', 'id'), 4);

INSERT INTO public.app_versiones (canal, version, url, release_notes) VALUES
    ('estable', '2.3.7', 'https://example.invalid/velmora_update.exe', '• Versión de demostración');
