# Los documentos de prueba, que usan también los recorridos de los visores y de las carpetas.
velmora_apoyo(apoyo_visores
  DocumentosPrueba.cpp
  DocumentosPrueba.h)
# Los visores de documentos sin pantalla, con los documentos que hacen las propias pruebas (PDF de QPdfWriter,
# un clip del grabador MP4 del programa, páginas HTML con Qt WebEngine de verdad).
velmora_test(pruebas_visores
  VisorHtmlTest.cpp
  VisorImagenTest.cpp
  VisorPDFTest.cpp
  VisorVideoTest.cpp)
target_link_libraries(pruebas_visores PRIVATE apoyo_visores Qt6::Pdf Qt6::Multimedia Qt6::WebEngineWidgets runner_nucleo)
