velmora_test(pruebas_conexion
  ComprobacionConexionTest.cpp
  ConexionDiagramaControllerTest.cpp
  ConexionDiagramaTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/diagrama/conexion/RegistrosConexionTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/diagrama/conexion/ValoracionConexionTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/diagrama/conexion/VistasConexionTest.cpp)
