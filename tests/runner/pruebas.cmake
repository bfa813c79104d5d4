# El programa: su arranque con enlace (dos procesos, el segundo el programa de verdad), su ventana y
# el grabador MP4 (leído de vuelta con FFmpeg).
velmora_test(pruebas_runner
  AppWindowTest.cpp
  ConversionI420Test.cpp
  GrabadorMp4Test.cpp
  InstanciaUnicaTest.cpp)
target_link_libraries(pruebas_runner PRIVATE runner_nucleo PkgConfig::FFMPEG)
target_compile_definitions(pruebas_runner PRIVATE VELMORA_PROGRAMA="$<TARGET_FILE:Velmora>")
add_dependencies(pruebas_runner Velmora)
