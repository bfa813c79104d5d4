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
