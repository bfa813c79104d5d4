# Servicio técnico: el catálogo de iconos nombrados (búsqueda, códigos guardados, glifos en sus fuentes y
# los códigos ya entregados), sin red ni widgets.
velmora_test(pruebas_iconos_nombrados
  IconosMaterialNombradosTest.cpp)

# El formato de los formularios: sus dos lectores, el escritor y los ids del constructor, sin red ni widgets.
velmora_test(pruebas_formato_formularios
  FormatoFormularioTest.cpp)

# La pestaña de servicio técnico sin pantalla, el constructor de formularios, el formulario que se rellena con
# su panel de firma, sus borradores locales y su envío, y las reglas de los formularios en el backend, contra el
# servidor local.
velmora_test(pruebas_servicio_tecnico
  BorradoresFormularioTest.cpp
  CampoFirmaTest.cpp
  ConstructorCamposTest.cpp
  ConstructorFormulariosTest.cpp
  EnvioFormularioTest.cpp
  FormularioDinamicoTest.cpp
  PantallaPendientesTest.cpp
  RecividosEnviadosTest.cpp
  ReglasFormulariosTest.cpp
  ServicioTecnicoScreenTest.cpp)
target_include_directories(pruebas_servicio_tecnico PRIVATE "${PROJECT_SOURCE_DIR}/tests/backend")
target_link_libraries(pruebas_servicio_tecnico PRIVATE Qt6::Pdf)

# El PDF de las respuestas procesadas que hace el servidor local (cairo y Pango), abierto con Qt Pdf.
velmora_test(pruebas_pdf_formularios
  PdfFormularioTest.cpp)
target_link_libraries(pruebas_pdf_formularios PRIVATE pdf_formularios Qt6::Pdf)
