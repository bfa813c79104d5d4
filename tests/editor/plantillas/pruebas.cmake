# Las plantillas del editor: su almacén con el árbol de grupos contra el servidor local, lo que deciden
# sus órdenes, el diálogo de guardar y el panel con sus arrastres.
list(APPEND VELMORA_PRUEBAS_WIDGETS pruebas_plantillas)
velmora_test(pruebas_plantillas
  AlmacenPlantillasTest.cpp
  ComandosPlantillasTest.cpp
  InsertarPlantillasTest.cpp
  PanelPlantillasTest.cpp)
target_include_directories(pruebas_plantillas PRIVATE ${PROJECT_SOURCE_DIR}/tests/diagrama/almacen
  ${PROJECT_SOURCE_DIR}/tests/editor/pantallas)
# Lo mismo contra la variante del esquema sin grupos dentro de grupos (toda la base de su proceso).
list(APPEND VELMORA_PRUEBAS_WIDGETS pruebas_plantillas_sin_padre)
velmora_test(pruebas_plantillas_sin_padre
  PlantillasSinPadreTest.cpp)
target_include_directories(pruebas_plantillas_sin_padre PRIVATE ${PROJECT_SOURCE_DIR}/tests/diagrama/almacen
  ${PROJECT_SOURCE_DIR}/tests/editor/pantallas)
