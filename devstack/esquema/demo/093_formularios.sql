-- Formularios de demostración: ocho activos y uno retirado. El grupo "Técnicos" usa seis de los activos (y el
-- retirado, que no se ve); el administrador ve todos los activos. Dos son colaborativos.
INSERT INTO public.formularios_builder (id, nombre, generar_pdf_al_enviar, flujo_colaborativo, activo, orden,
                                        estructura) VALUES
    ('asistencia_tecnica', 'Asistencia técnica', true, false, true, 0, '{"version": 1, "secciones": [
        {"id": "s_cliente", "titulo": "Cliente", "descripcion": "Datos de la visita", "icono": 61666,
         "color_cabecera": null, "elementos": [
            {"id": "e_cliente", "tipo": "texto", "etiqueta": "Cliente", "ayuda": "", "obligatorio": true,
             "fondo_bloque": 4294964172, "opciones": [], "icono": null, "rellena_por": "emisor"},
            {"id": "e_telefono", "tipo": "telefono", "etiqueta": "Teléfono", "ayuda": "", "obligatorio": false,
             "fondo_bloque": 4294964172, "opciones": [], "icono": 57549, "rellena_por": "emisor"},
            {"id": "e_fecha", "tipo": "fecha", "etiqueta": "Fecha de la visita", "ayuda": "", "obligatorio": true,
             "fondo_bloque": 4294964172, "opciones": [], "icono": 59701, "rellena_por": "emisor"}]},
        {"id": "s_trabajo", "titulo": "Trabajo realizado", "descripcion": "", "icono": null,
         "color_cabecera": 4293588991, "elementos": [
            {"id": "e_aviso", "tipo": "bloqueInformativo", "etiqueta": "Aviso", "ayuda": "Anota las piezas cambiadas.",
             "obligatorio": false, "fondo_bloque": 4294964172, "opciones": [], "icono": null, "rellena_por": "emisor"},
            {"id": "e_descripcion", "tipo": "descripcion", "etiqueta": "Descripción", "ayuda": "", "obligatorio": true,
             "fondo_bloque": 4294964172, "opciones": [], "icono": null, "rellena_por": "emisor"},
            {"id": "e_firma", "tipo": "firma", "etiqueta": "Firma del técnico", "ayuda": "", "obligatorio": true,
             "fondo_bloque": 4294964172, "opciones": [], "icono": null, "rellena_por": "emisor"}]},
        {"id": "s_cierre", "titulo": "Cierre", "descripcion": "", "icono": null, "color_cabecera": null,
         "elementos": [
            {"id": "e_hora", "tipo": "hora", "etiqueta": "Hora de salida", "ayuda": "", "obligatorio": false,
             "fondo_bloque": 4294964172, "opciones": [], "icono": null, "rellena_por": "emisor"},
            {"id": "e_revisado", "tipo": "switchCampo", "etiqueta": "Equipo revisado", "ayuda": "", "obligatorio": false,
             "fondo_bloque": 4294964172, "opciones": [], "icono": null, "rellena_por": "emisor"},
            {"id": "e_estado", "tipo": "desplegable", "etiqueta": "Estado final", "ayuda": "", "obligatorio": false,
             "fondo_bloque": 4294964172, "opciones": ["Funcionando", "Pendiente de pieza"], "icono": null,
             "rellena_por": "emisor"},
            {"id": "e_adjunto", "tipo": "archivo", "etiqueta": "Fotos", "ayuda": "", "obligatorio": false,
             "fondo_bloque": 4294964172, "opciones": [], "icono": null, "rellena_por": "emisor"}]}]}'),
    ('garantias', 'Garantías', true, true, true, 1, '{"version": 1, "secciones": [
        {"id": "s_equipo", "titulo": "Equipo", "descripcion": "", "icono": null, "color_cabecera": null, "elementos": [
            {"id": "e_modelo", "tipo": "texto", "etiqueta": "Modelo", "ayuda": "", "obligatorio": true,
             "fondo_bloque": 4294964172, "opciones": [], "icono": null, "rellena_por": "emisor"},
            {"id": "e_averia", "tipo": "desplegable", "etiqueta": "Avería", "ayuda": "", "obligatorio": true,
             "fondo_bloque": 4294964172, "opciones": ["Compresor", "Ventilador", "Electrónica"], "icono": null,
             "rellena_por": "emisor"},
            {"id": "e_aprobada", "tipo": "switchCampo", "etiqueta": "Garantía aprobada", "ayuda": "",
             "obligatorio": false, "fondo_bloque": 4294964172, "opciones": [], "icono": null,
             "rellena_por": "receptor"},
            {"id": "e_firma_receptor", "tipo": "firma", "etiqueta": "Firma del responsable", "ayuda": "",
             "obligatorio": true, "fondo_bloque": 4294964172, "opciones": [], "icono": null,
             "rellena_por": "receptor"}]}]}'),
    ('puesta_en_marcha', 'Puesta en marcha', false, false, true, 2, '{"version": 1, "secciones": [
        {"id": "s_puesta", "titulo": "Puesta en marcha", "descripcion": "", "icono": null, "color_cabecera": null,
         "elementos": [
            {"id": "e_instalacion", "tipo": "texto", "etiqueta": "Instalación", "ayuda": "", "obligatorio": true,
             "fondo_bloque": 4294964172, "opciones": [], "icono": null, "rellena_por": "emisor"},
            {"id": "e_hora", "tipo": "hora", "etiqueta": "Hora de arranque", "ayuda": "", "obligatorio": false,
             "fondo_bloque": 4294964172, "opciones": [], "icono": null, "rellena_por": "emisor"}]}]}'),
    ('repuestos', 'Repuestos', false, false, true, 3, '{"version": 1, "secciones": [
        {"id": "s_pedido", "titulo": "Pedido", "descripcion": "", "icono": null, "color_cabecera": null, "elementos": [
            {"id": "e_pieza", "tipo": "texto", "etiqueta": "Pieza", "ayuda": "", "obligatorio": true,
             "fondo_bloque": 4294964172, "opciones": [], "icono": null, "rellena_por": "emisor"},
            {"id": "e_foto", "tipo": "archivo", "etiqueta": "Foto de la pieza", "ayuda": "", "obligatorio": false,
             "fondo_bloque": 4294964172, "opciones": [], "icono": 57894, "rellena_por": "emisor"}]}]}'),
    ('inspeccion_camaras', 'Inspección de cámaras', true, false, true, 4, '{"version": 1, "secciones": [
        {"id": "s_camara", "titulo": "Cámara", "descripcion": "", "icono": null, "color_cabecera": null, "elementos": [
            {"id": "e_temperatura", "tipo": "texto", "etiqueta": "Temperatura", "ayuda": "", "obligatorio": true,
             "fondo_bloque": 4294964172, "opciones": [], "icono": null, "rellena_por": "emisor"}]}]}'),
    ('mantenimiento_preventivo', 'Mantenimiento preventivo', true, false, true, 5, '{"version": 1, "secciones": [
        {"id": "s_revision", "titulo": "Revisión", "descripcion": "", "icono": null, "color_cabecera": null,
         "elementos": [
            {"id": "e_filtros", "tipo": "switchCampo", "etiqueta": "Filtros limpios", "ayuda": "", "obligatorio": false,
             "fondo_bloque": 4294964172, "opciones": [], "icono": null, "rellena_por": "emisor"},
            {"id": "e_presiones", "tipo": "texto", "etiqueta": "Presiones", "ayuda": "", "obligatorio": false,
             "fondo_bloque": 4294964172, "opciones": [], "icono": null, "rellena_por": "emisor"}]}]}'),
    ('control_fugas', 'Control de fugas', true, false, true, 6, '{"version": 1, "secciones": [
        {"id": "s_fugas", "titulo": "Fugas", "descripcion": "", "icono": null, "color_cabecera": null, "elementos": [
            {"id": "e_gas", "tipo": "desplegable", "etiqueta": "Refrigerante", "ayuda": "", "obligatorio": true,
             "fondo_bloque": 4294964172, "opciones": ["R134a", "R404A", "R290"], "icono": null,
             "rellena_por": "emisor"}]}]}'),
    ('niño_entrega', 'Niño: entrega de equipo', false, true, true, 7, '{"version": 1, "secciones": [
        {"id": "s_entrega", "titulo": "Entrega", "descripcion": "", "icono": null, "color_cabecera": null,
         "elementos": [
            {"id": "e_conforme", "tipo": "switchCampo", "etiqueta": "Conforme", "ayuda": "", "obligatorio": true,
             "fondo_bloque": 4294964172, "opciones": [], "icono": null, "rellena_por": "receptor"}]}]}'),
    ('retirado', 'Formulario retirado', false, false, false, 8, '{"version": 1, "secciones": []}');

INSERT INTO public.formularios_permisos_grupos (formulario_id, grupo_id) VALUES
    ('asistencia_tecnica', 2), ('garantias', 2), ('puesta_en_marcha', 2), ('repuestos', 2),
    ('inspeccion_camaras', 2), ('mantenimiento_preventivo', 2), ('retirado', 2);

INSERT INTO public.formulario_destinatarios (formulario_id, email) VALUES
    ('asistencia_tecnica', 'oficina@velmora.test'), ('garantias', 'garantias@velmora.test');
