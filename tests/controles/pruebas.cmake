velmora_test(pruebas_controles
  ActividadRepositorioTest.cpp
  ControlesControllerTest.cpp
  ControlesTabTest.cpp
  DialogosEscrituraTest.cpp
  EntornoControles.cpp
  EntornoControles.h
  EscriturasControlesTest.cpp)
