# La página del editor contra el servidor local: su cuerpo y sus anchos, el tirador con el ancho guardado, las
# pestañas, el aviso del borrador, pegar en otras pantallas, el siguiente pendiente, sus atajos de teclado y sus
# operaciones de insertar y de llenar un hueco (con el simulador del cloud). Todas hablan con el servidor: cada
# suite en su proceso.
list(APPEND VELMORA_PRUEBAS_UN_PROCESO pruebas_pagina_editor)
set(VELMORA_PRUEBAS_POR_SUITE_pruebas_pagina_editor "HuecosPagina.*:InsercionPagina.*:PaginaEditorPrueba.*:\
SubidasPagina.*:*/AnchoGuardado.*:*/AnchosCuerpo.*:*/TeclasPagina.*")
velmora_test(pruebas_pagina_editor
  ApoyoPagina.h
  AtajosPaginaTest.cpp
  InsercionPaginaTest.cpp
  PaginaEditorTest.cpp
  SubidasPaginaTest.cpp)
target_include_directories(pruebas_pagina_editor PRIVATE ${PROJECT_SOURCE_DIR}/tests/diagrama/almacen
  ${PROJECT_SOURCE_DIR}/tests/diagrama/edicion ${PROJECT_SOURCE_DIR}/tests/editor/pantallas)
