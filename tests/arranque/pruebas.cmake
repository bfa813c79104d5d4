velmora_test(pruebas_arranque
  EnlacesAppTest.cpp
  EntornoTest.cpp
  OrvaneAppTest.cpp
  RegistroAccesosTest.cpp
  SplashTest.cpp
  UpdateManagerTest.cpp)
