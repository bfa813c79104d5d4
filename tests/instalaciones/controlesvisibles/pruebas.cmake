# Los controles visibles de una instalación: la elección de un equipo y las plantillas de controles contra el
# servidor local del backend, y el menú de parámetros de un equipo.
velmora_test(pruebas_controles_visibles
  ${PROJECT_SOURCE_DIR}/tests/vivo/controlesvisibles/SincronizarControlTest.cpp
  PlantillasControlesTest.cpp
  MenuParametrosDialogTest.cpp)
