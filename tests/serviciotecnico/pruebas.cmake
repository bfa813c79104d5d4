# Servicio técnico: el catálogo de iconos nombrados (búsqueda, códigos guardados, glifos en sus fuentes y
# los códigos ya entregados), sin red ni widgets.
velmora_test(pruebas_iconos_nombrados
  IconosMaterialNombradosTest.cpp)

# El formato de los formularios: sus dos lectores, el escritor y los ids del constructor, sin red ni widgets.
velmora_test(pruebas_formato_formularios
  FormatoFormularioTest.cpp)

