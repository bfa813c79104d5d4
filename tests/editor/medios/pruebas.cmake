# Los medios del editor: nombres, límites, fotos reducidas, cabeceras, medidas de SVG y de vídeo, bytes
# comprobados, SVG saneados, el marco de una imagen nueva y las subidas contra el almacenamiento del servidor
# local.
find_package(ZLIB REQUIRED)
velmora_test(pruebas_medios_editor
  ArchivosMedios.h
  MediosEditorTest.cpp)
target_include_directories(pruebas_medios_editor PRIVATE ${PROJECT_SOURCE_DIR}/tests/diagrama/almacen)
target_link_libraries(pruebas_medios_editor PRIVATE runner_nucleo PkgConfig::FFMPEG ZLIB::ZLIB Qt6::Svg)
