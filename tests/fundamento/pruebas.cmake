velmora_test(pruebas_fundamento
  BaseDatosTest.cpp
  LlaveroTest.cpp
  ActivosTest.cpp
  RelojTest.cpp
  LanzadorCasosTest.cpp
  TextosCortadosTest.cpp)

# El programa sin data/app.so sale con 1 y un mensaje claro.
add_test(NAME Runner.SinBibliotecaSaleConUno
  COMMAND ${CMAKE_COMMAND} -DPROGRAMA=$<TARGET_FILE:Velmora> -DTEMP=${CMAKE_CURRENT_BINARY_DIR}/runner_sin_app
          -P ${CMAKE_CURRENT_LIST_DIR}/runner_sin_app.cmake)
