velmora_test(pruebas_conversor3d
  ConversorNativo3DTest.cpp
  Islas3DTest.cpp
  ModelosConversor.cpp
  PiezasGlbTest.cpp
  ServidorSeparar3DTest.cpp)
# El conversor instalado junto a la aplicación (scripts/instalar-conversor3d), sus guiones de modelos y el
# conversor de pruebas.
target_compile_definitions(pruebas_conversor3d PRIVATE
  VELMORA_DIR_PRUEBAS_CONVERSOR="${CMAKE_CURRENT_LIST_DIR}")
