# El editor: el selector de color y su cuentagotas; el selector de iconos; el menú de insertar (búsqueda,
# secciones, recientes, ilustraciones de las tarjetas, y el panel y su botón sobre una página de prueba); el
# panel de propiedades (su kit de campos, sus bloques plegables, la lista de un elemento sobre un
# controlador de verdad, las filas de cada tipo, la tipografía, los tamaños, el relleno y los editores de
# valores de un texto y de datos de una página); el lienzo; el
# panel de pantallas, las preguntas del editor y los selectores de pantallas, diagrama y equipo; el diálogo
# de un valor calculado; la sección de un mapa y su diálogo de pines y encuadre; las secciones de una
# tubería (con su escala de colores y la condición del revés), de un contenedor (con sus hojas), de las
# partes de un SVG unidas a valores (sobre un servidor HTTP local), de un carrusel, de una tarjeta, de una
# gráfica, de una leyenda, de un historial de alarmas, de un autodiagnóstico y de unos ajustes; lo que
# lleva un elemento insertado y dónde cae, y los diálogos de los huecos de un contenedor.
velmora_test(pruebas_editor
  calculado/CalculadoTest.cpp
  color/ColorTest.cpp
  color/CuentagotasTest.cpp
  color/SelectorColorTest.cpp
  iconos/SelectorIconosTest.cpp
  insercion/ColocacionInsercionTest.cpp
  insercion/DialogosHuecosTest.cpp
  insertar/BusquedaInsertarTest.cpp
  insertar/FlujoTarjetasTest.cpp
  insertar/ManejoTarjetasTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/diagrama/iconos/IlustracionesInsertarTest.cpp
  insertar/MenuInsertarTest.cpp
  propiedades/CamposPropiedadesTest.cpp
  propiedades/FilasTipoTest.cpp
  propiedades/PanelPropiedadesTest.cpp
  propiedades/SeccionRellenoTest.cpp
  propiedades/SeccionesPropiedadesTest.cpp
  propiedades/SeccionEstadosTest.cpp
  propiedades/ValoresTextoTest.cpp
  lienzo/LienzoEditorTest.cpp
  lienzo/PiezasLienzoTest.cpp
  pantallas/PanelPantallasTest.cpp
  pantallas/SelectoresPantallasTest.cpp
  buscar/BuscarTest.cpp
  propiedades/SeccionIconoTest.cpp
  propiedades/ValorParametroTest.cpp
  mapa/EditarMapaTest.cpp
  propiedades/SeccionMapaTest.cpp
  propiedades/VistaImagenTest.cpp
  medios/RecorteTest.cpp
  propiedades/SeccionesImagenTest.cpp
  propiedades/BotonAccionTest.cpp
  propiedades/ContrasenaDialogoTest.cpp
  propiedades/AnimacionesPropiedadesTest.cpp
  propiedades/VariosPropiedadesTest.cpp
  propiedades/PantallaPropiedadesTest.cpp
  propiedades/SeccionTuberiaTest.cpp
  propiedades/SeccionContenedorTest.cpp
  propiedades/SeccionVinculosSvgTest.cpp
  propiedades/SeccionCarruselTest.cpp
  propiedades/SeccionTarjetaTest.cpp
  propiedades/SeccionGraficaTest.cpp
  propiedades/SeccionLeyendaTest.cpp
  propiedades/SeccionAlarmasTest.cpp
  propiedades/SeccionDiagnosticoAjustesTest.cpp
  propiedades/SeccionModelo3DTest.cpp
  propiedades/SeccionHtmlTest.cpp
  propiedades/SeccionExteriorTest.cpp)
target_include_directories(pruebas_editor PRIVATE ${CMAKE_CURRENT_LIST_DIR}/insertar
  ${CMAKE_CURRENT_LIST_DIR}/propiedades ${CMAKE_CURRENT_LIST_DIR}/pantallas ${PROJECT_SOURCE_DIR}/tests/diagrama/edicion
  ${PROJECT_SOURCE_DIR}/tests/diagrama/almacen
  ${PROJECT_SOURCE_DIR}/tests/diagrama/escena)
# El cuentagotas otra vez en una pantalla de escala 2: la captura y la lente en píxeles de dispositivo.
add_test(NAME pruebas_editor_cuentagotas_escala2
  COMMAND pruebas_editor "--gtest_filter=Cuentagotas.*:PosicionLupa*")
set_tests_properties(pruebas_editor_cuentagotas_escala2 PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2" LABELS widgets)
# El lienzo sobre la pantalla de muestra en una ventana, para mirarlo bajo X (no es una prueba).
add_executable(velmora_anfitrion_lienzo ${CMAKE_CURRENT_LIST_DIR}/lienzo/AnfitrionLienzo.cpp
  ${PROJECT_SOURCE_DIR}/tests/soporte/MuestraDiagrama.cpp
  ${PROJECT_SOURCE_DIR}/tests/soporte/PantallaEdicion.cpp)
target_include_directories(velmora_anfitrion_lienzo PRIVATE ${PROJECT_SOURCE_DIR}/tests/soporte)
target_link_libraries(velmora_anfitrion_lienzo PRIVATE app)
velmora_opciones(velmora_anfitrion_lienzo)
# El panel con las reglas de un elemento en una ventana, para mirarlo bajo X (no es una prueba).
add_executable(velmora_anfitrion_reglas EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/propiedades/AnfitrionReglas.cpp)
target_link_libraries(velmora_anfitrion_reglas PRIVATE app)
velmora_opciones(velmora_anfitrion_reglas)
# La sección de un mapa y "Mapa y pines" sobre el servidor de teselas, para mirarlos bajo X (no es una prueba).
add_executable(velmora_anfitrion_mapa EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/mapa/AnfitrionMapa.cpp
  ${PROJECT_SOURCE_DIR}/tests/soporte/TeselasPrueba.cpp)
target_include_directories(velmora_anfitrion_mapa PRIVATE ${PROJECT_SOURCE_DIR}/tests/soporte)
target_compile_definitions(velmora_anfitrion_mapa PRIVATE VELMORA_PROGRAMA_TESELAS="$<TARGET_FILE:velmora_teselas>")
target_link_libraries(velmora_anfitrion_mapa PRIVATE app Qt6::Network)
velmora_opciones(velmora_anfitrion_mapa)
# El panel con un elemento de imagen (vista, retoques y reglas) y su recorte, para mirarlos bajo X (no es
# una prueba).
add_executable(velmora_anfitrion_imagen EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/propiedades/AnfitrionImagen.cpp
  ${PROJECT_SOURCE_DIR}/tests/soporte/ServidorFijoPrueba.cpp)
target_include_directories(velmora_anfitrion_imagen PRIVATE ${PROJECT_SOURCE_DIR}/tests/soporte)
target_link_libraries(velmora_anfitrion_imagen PRIVATE app Qt6::HttpServer)
velmora_opciones(velmora_anfitrion_imagen)
# Con los lotes de CI (un lote por ejecutable), su `forma` choca con la de ApoyoEdicion en los ficheros que la
# siguen: compila aparte.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/insercion/ColocacionInsercionTest.cpp PROPERTIES
  SKIP_UNITY_BUILD_INCLUSION ON)
