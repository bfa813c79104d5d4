velmora_test(pruebas_conexion
  RegistrosConexionTest.cpp
  ValoracionConexionTest.cpp)
