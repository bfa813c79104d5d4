# Medios y rellenos del diagrama: degradados, patrones y su reloj; imágenes, SVG y vídeos por URL (un
# servidor HTTP local y un MP4 que escribe la propia prueba con el grabador del programa); efectos de
# imagen, carruseles y mapas (con el servidor de teselas del devstack).
velmora_test(pruebas_medios
  CacheMediosTest.cpp
  CarruselTest.cpp
  EfectosImagenTest.cpp
  MapaDiagramaTest.cpp
  MediosTest.cpp
  Modelo3DTest.cpp
  FormasTest.cpp
  RellenosTest.cpp
  TarjetasTest.cpp)
target_include_directories(pruebas_medios PRIVATE "${PROJECT_SOURCE_DIR}/tests/diagrama/escena")
target_link_libraries(pruebas_medios PRIVATE runner_nucleo Qt6::WebEngineWidgets)
