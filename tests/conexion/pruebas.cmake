velmora_test(pruebas_conexion
  ComprobacionConexionTest.cpp
  ConexionDiagramaEstadoTest.cpp
  RegistrosConexionTest.cpp
  ValoracionConexionTest.cpp)
