velmora_test(pruebas_controles
  ActividadRepositorioTest.cpp
  ControlesControllerTest.cpp
  EntornoControles.cpp
  EntornoControles.h
  EscriturasControlesTest.cpp)
