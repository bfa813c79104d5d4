# Los avisos del usuario: el registro y sus textos sin red; el servicio contra el backend de pruebas con su
# tiempo real; las preferencias de avisos (su registro sin red, su tabla y la pantalla con el reloj falso
# contra el backend de pruebas); las notificaciones del escritorio en un bus de D-Bus propio (un dbus-daemon que arranca la
# prueba) con un servidor de notificaciones de la prueba; la campana y el centro de avisos en offscreen.
# Lo que habla con el backend y lo de D-Bus, cada suite en su proceso (tests/CMakeLists.txt); el resto en uno.
velmora_test(pruebas_notificaciones
  AlarmaVelmoraTest.cpp
  AvisoTest.cpp
  BusNotificaciones.cpp
  BusNotificaciones.h
  CampanaCentroTest.cpp
  NotificacionesEscritorioTest.cpp
  PreferenciasAvisosScreenTest.cpp
  PreferenciasNotificacionesTest.cpp
  ServicioAlarmasVelmoraTest.cpp
  ServicioAvisosTest.cpp)
target_link_libraries(pruebas_notificaciones PRIVATE Qt6::DBus)
# Un aviso que enseña un servidor de notificaciones de verdad (dunst) en la pantalla de las pruebas, en una
# sesión de D-Bus propia; la pantalla es la de los recorridos.
add_test(NAME "NotificacionDunst[pantalla]"
         COMMAND "${CMAKE_CURRENT_LIST_DIR}/con-dunst.sh" "$<TARGET_FILE:pruebas_notificaciones>"
                 "--gtest_filter=NotificacionDunst.*")
set_tests_properties("NotificacionDunst[pantalla]" PROPERTIES
                     ENVIRONMENT "QT_QPA_PLATFORM=xcb" LABELS widgets RESOURCE_LOCK pantalla_recorridos)
