velmora_test(pruebas_arranque
  BrandAppBarTest.cpp
  EnlacesAppTest.cpp
  EntornoTest.cpp
  PintoresTest.cpp
  PulsatingLogoTest.cpp
  SnackBarUtilsTest.cpp
  SplashTest.cpp)
