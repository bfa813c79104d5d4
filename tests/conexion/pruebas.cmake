velmora_test(pruebas_conexion
  ComprobacionConexionTest.cpp
  ConexionDiagramaEstadoTest.cpp
  ConexionDiagramaTest.cpp
  RegistrosConexionTest.cpp
  ValoracionConexionTest.cpp
  VistasConexionTest.cpp)
