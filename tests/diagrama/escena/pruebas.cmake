velmora_test(pruebas_escena
  AnimacionesTest.cpp
  ApoyoEscena.h
  CoberturaExactaTest.cpp
  EdicionEscenaTest.cpp
  EscenaTest.cpp
  EstadosTest.cpp
  ImagenesTest.cpp
  LimitesTest.cpp
  MarcoComunTest.cpp
  MenuOpcionesTest.cpp
  TransicionTest.cpp
  TuberiasVivasTest.cpp)

# Pinta cualquier pantalla de un documento (o la de muestra) a PNG o SVG.
add_executable(velmora_render_png
  ${CMAKE_CURRENT_LIST_DIR}/RenderizarPng.cpp
  ${PROJECT_SOURCE_DIR}/tests/soporte/MuestraDiagrama.cpp)
target_include_directories(velmora_render_png PRIVATE ${PROJECT_SOURCE_DIR}/tests/soporte)
target_link_libraries(velmora_render_png PRIVATE app)
velmora_opciones(velmora_render_png)

# Medios y rellenos del diagrama: degradados, patrones y su reloj; imágenes, SVG y vídeos por URL (un
# servidor HTTP local y un MP4 que escribe la propia prueba con el grabador del programa); efectos de
# imagen, carruseles y mapas (con el servidor de teselas del devstack).
velmora_test(pruebas_medios
  ${PROJECT_SOURCE_DIR}/tests/plataforma/CacheMediosTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/diagrama/carrusel/CarruselTest.cpp
  EfectosImagenTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/diagrama/mapa/MapaDiagramaTest.cpp
  MediosTest.cpp
  Modelo3DTest.cpp
  FormasTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/diagrama/relleno/RellenosTest.cpp
  TarjetasTest.cpp)
target_include_directories(pruebas_medios PRIVATE "${PROJECT_SOURCE_DIR}/tests/diagrama/escena")
target_link_libraries(pruebas_medios PRIVATE runner_nucleo Qt6::WebEngineWidgets)
