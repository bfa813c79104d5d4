-- Demostración del gestor de enlaces: los tres enlaces con diagrama publicado lo muestran como propio,
-- con valores de portada de los equipos del simulador; un grupo con los dos enlaces del supermercado.
UPDATE public.instalaciones_enlaces SET modo_diagrama = 'interno' WHERE id IN (1, 2, 3);
UPDATE public.instalaciones_enlaces SET url = 'https://example.org/' WHERE id = 4;

UPDATE public.instalaciones_enlaces SET valores_portada = '[
    {"controlUuid": "c0a80001-0001-4000-8000-000000000101", "parametroId": 1, "nombre": "Aspiración",
     "equipo": "Central frigorífica", "unidad": "°C", "icono": "temperatura"},
    {"controlUuid": "c0a80001-0001-4000-8000-000000000101", "parametroId": 2, "nombre": "Descarga",
     "equipo": "Central frigorífica", "unidad": "bar", "icono": "presion"},
    {"controlUuid": "c0a80001-0001-4000-8000-000000000101", "parametroId": 3, "nombre": "Compresor 1",
     "equipo": "Central frigorífica", "unidad": "", "icono": "compresor",
     "opciones": [{"v": 0, "e": "Paro"}, {"v": 1, "e": "Marcha"}]}
]'::jsonb WHERE id = 1;
UPDATE public.instalaciones_enlaces SET valores_portada = '[
    {"controlUuid": "c0a80001-0001-4000-8000-000000000102", "parametroId": 11, "nombre": "Cámara",
     "equipo": "Cámara de congelados", "unidad": "°C", "icono": "frio"}
]'::jsonb WHERE id = 2;
UPDATE public.instalaciones_enlaces SET valores_portada = '[
    {"controlUuid": "c0a80002-0002-4000-8000-000000000201", "parametroId": 21, "nombre": "Impulsión",
     "equipo": "Enfriadora", "unidad": "°C", "icono": "temperatura"},
    {"controlUuid": "c0a80002-0002-4000-8000-000000000201", "parametroId": 22, "nombre": "Retorno",
     "equipo": "Enfriadora", "unidad": "°C"}
]'::jsonb WHERE id = 3;

INSERT INTO public.instalaciones_enlaces_grupos (id, titulo, descripcion, activo, orden) VALUES
    (1, 'Supermercado Centro', 'Sala de máquinas y climatización', true, 0);
INSERT INTO public.instalaciones_enlaces_grupo_items (grupo_id, enlace_id) VALUES (1, 1), (1, 2);
SELECT setval(pg_get_serial_sequence('public.instalaciones_enlaces_grupos', 'id'), 1);
