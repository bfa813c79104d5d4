velmora_test(pruebas_conversor3d
  ConversorNativo3DTest.cpp
  Islas3DTest.cpp
  IslasReferencia.cpp
  IslasReferencia.h
  ModelosConversor.cpp
  PiezasGlbTest.cpp
  ServidorSeparar3DTest.cpp)
# La referencia de todos los pares compara cincuenta mil cajas de dos en dos: optimizada, como lo que
# comprueba, y fuera de la cabecera precompilada y del lote unity, que van sin optimizar.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/IslasReferencia.cpp PROPERTIES
  COMPILE_OPTIONS $<$<CONFIG:Release>:-O2> SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
# El conversor instalado junto a la aplicación (scripts/instalar-conversor3d), sus guiones de modelos y el
# conversor de pruebas.
target_compile_definitions(pruebas_conversor3d PRIVATE
  VELMORA_DIR_PRUEBAS_CONVERSOR="${CMAKE_CURRENT_LIST_DIR}")
