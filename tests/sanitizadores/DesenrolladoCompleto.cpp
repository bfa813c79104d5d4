// Para los ejecutables de prueba que arrancan QtWebEngine con los sanitizadores: al iniciarse la aplicación
// crea un contexto de OpenGL aunque a Qt se le haya quitado, y el controlador de Mesa que carga guarda
// memoria que nunca suelta. Con el desenrollado rápido la pila de esa reserva se corta en el controlador (sin
// punteros de marco) y la supresión de QtWebEngine no la encuentra; con el completo sí. Es más lento, así que
// solo lo llevan los ejecutables que lo necesitan. ASAN_OPTIONS, que se lee después, sigue mandando en todo
// lo demás.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
