# Los controles visibles de una instalación: la elección de un equipo, las plantillas de controles y el
# selector con su estado contra el servidor local del backend y el simulador del cloud, y el menú de
# parámetros de un equipo.
velmora_test(pruebas_controles_visibles
  ${PROJECT_SOURCE_DIR}/tests/vivo/controlesvisibles/SincronizarControlTest.cpp
  PlantillasControlesTest.cpp
  ControlesVisiblesSelectorTest.cpp
  MenuParametrosDialogTest.cpp)
