velmora_test(pruebas_actividad
  ActividadControllerTest.cpp
  ActividadTabTest.cpp
  TextosActividadTest.cpp)
