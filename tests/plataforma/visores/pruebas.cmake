# Los visores de documentos sin pantalla, con los documentos que hacen las propias pruebas.
velmora_test(pruebas_visores
  DocumentosPrueba.cpp
  DocumentosPrueba.h
  VisorImagenTest.cpp
  VisorPDFTest.cpp
  VisorVideoTest.cpp)
target_link_libraries(pruebas_visores PRIVATE Qt6::Pdf)
