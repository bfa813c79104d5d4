-- Controles visibles de demostración: los parámetros de los equipos del simulador en las dos
-- instalaciones que los tienen, con la gráfica de historial en la primera sonda de cada equipo.
INSERT INTO public.instalacion_controles_visibles (instalacion_id, control_uuid, parametro_id, modo_grafica) VALUES
    (1, 'c0a80001-0001-4000-8000-000000000101', 1, true),
    (1, 'c0a80001-0001-4000-8000-000000000101', 2, false),
    (1, 'c0a80001-0001-4000-8000-000000000101', 3, false),
    (1, 'c0a80001-0001-4000-8000-000000000101', 4, false),
    (1, 'c0a80001-0001-4000-8000-000000000101', 5, false),
    (1, 'c0a80001-0001-4000-8000-000000000101', 6, false),
    (1, 'c0a80001-0001-4000-8000-000000000101', 7, false),
    (1, 'c0a80001-0001-4000-8000-000000000101', 8, false),
    (1, 'c0a80001-0001-4000-8000-000000000102', 11, true),
    (1, 'c0a80001-0001-4000-8000-000000000102', 12, false),
    (2, 'c0a80002-0002-4000-8000-000000000201', 21, true),
    (2, 'c0a80002-0002-4000-8000-000000000201', 22, false),
    (2, 'c0a80002-0002-4000-8000-000000000201', 23, false),
    (2, 'c0a80002-0002-4000-8000-000000000201', 24, false);
