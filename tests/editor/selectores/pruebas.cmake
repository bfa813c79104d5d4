# El selector de parámetros: sus reglas sobre un catálogo hecho a mano, el catálogo compartido contra el
# simulador del cloud (y el backend de pruebas para el cambio de usuario) y la vista en offscreen. Los
# casos arrancan servidores y cambian la memoria del selector: un proceso por caso.
list(APPEND VELMORA_PRUEBAS_WIDGETS pruebas_selectores)
velmora_test(pruebas_selectores
  CatalogoNubeTest.cpp
  ReglasSelectorTest.cpp
  VistaSelectorTest.cpp)
