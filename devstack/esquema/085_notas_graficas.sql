-- Notas de las gráficas: la tabla y sus reglas de fila están en 020 y 070 (las lee y crea quien ve el
-- enlace, como autor él mismo; las cambia y borra su autor o un administrador, y el autor no cambia).
-- Aquí, lo que la lista de una gráfica y la limpieza tras publicar necesitan para no recorrer la tabla.

-- Las notas de una gráfica en una ventana de tiempo, por orden de marca.
CREATE INDEX IF NOT EXISTS notas_graficas_grafica_marca
    ON public.notas_graficas (enlace_id, elemento_id, marca);

-- Las notas de porciones de un enlace.
CREATE INDEX IF NOT EXISTS notas_graficas_porciones
    ON public.notas_graficas (enlace_id) WHERE porcion IS NOT NULL;
