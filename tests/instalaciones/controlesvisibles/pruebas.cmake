# Los controles visibles de una instalación: la elección de un equipo, las plantillas de controles y el
# selector con su estado y sus acciones de plantillas contra el servidor local del backend y el simulador
# del cloud, el editor de los parámetros de una plantilla, el menú de parámetros de un equipo y la pantalla
# de gestión de las plantillas (tests/instalaciones/plantillascontroles).
velmora_test(pruebas_controles_visibles
  ${PROJECT_SOURCE_DIR}/tests/vivo/controlesvisibles/SincronizarControlTest.cpp
  PlantillasControlesTest.cpp
  ControlesVisiblesSelectorTest.cpp
  PlantillasSelectorTest.cpp
  MenuParametrosDialogTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/instalaciones/plantillascontroles/PlantillasControlesScreenTest.cpp)
# La página con su navegador donde se abren los diálogos del kit.
target_include_directories(pruebas_controles_visibles PRIVATE ${PROJECT_SOURCE_DIR}/tests/editor/pantallas)
