#pragma once

#include "app_export.h"

#include <QJsonValue>
#include <QUrl>
#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

// Las vistas web de la aplicación (modelos 3D, páginas HTML): todas sobre un único perfil endurecido,
// sin disco (ni cookies ni almacenamiento que sobrevivan), sin complementos, sin ventanas nuevas, sin
// acceso del contenido local a otros ficheros locales, sin descargas ni permisos del dispositivo, y sin
// navegar a file: ni javascript:.
namespace PerfilWeb {

// Cómo dibujan las vistas web en este equipo. Donde solo hay GL de software (máquinas virtuales, escritorios
// remotos, Xvfb: llvmpipe o softpipe de Mesa) Chromium dibuja el WebGL con ella en su hilo y la ventana se
// compone sin GL (Qt Quick por software, Chromium compone por software): dos hilos que dibujan a la vez con
// llvmpipe hacen caer a Mesa 22. Con una GPU, como viene.
enum class ModoGraficos
{
    Ninguno,  // sin decidir, o sin contexto de GL que mirar (nada cambia)
    Gpu,      // una GL de hardware
    Software, // una GL de software: la configuración de arriba
};
struct Graficos
{
    ModoGraficos modo = ModoGraficos::Ninguno;
    // La cadena GL_RENDERER del contexto de prueba (vacía sin él).
    QString renderizador;
};
// Si la cadena GL_RENDERER es la de una GL de software de Mesa.
APP_EXPORT bool esRenderizadorSoftware(const QString& renderizador);
// Lo decide una vez, antes de que arranque Chromium (lo llama `perfil`, y el arranque de la aplicación): lee
// el renderizador de un contexto de GL de prueba y, si es de software, pone las variables de Qt Quick y las
// banderas de Chromium de arriba (junto a las que ya hubiera en QTWEBENGINE_CHROMIUM_FLAGS). Con
// VELMORA_GL_WEB=sin-cambios no toca nada (para medir otras configuraciones).
APP_EXPORT const Graficos& prepararGraficos();

APP_EXPORT QWebEngineProfile* perfil();
// Si una página de la aplicación puede ir a `url` (solo http, https, data, about:blank y las bibliotecas
// del esquema propio).
APP_EXPORT bool navegacionPermitida(const QUrl& url);

} // namespace PerfilWeb

// El objeto del canal de una página con puente: la página le da el texto JSON de cada mensaje.
class APP_EXPORT PuenteWeb : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void enviar(const QString& json);

signals:
    // El valor JSON que la página mandó (un objeto, o un texto si mandó un texto).
    void mensaje(const QJsonValue& valor);
    // Lo que llegó y no es JSON.
    void ilegible(const QString& texto, const QString& error);
};

// Un widget con una vista web del perfil endurecido. La página se crea al mostrar el primer contenido.
class APP_EXPORT VistaWeb : public QWidget
{
    Q_OBJECT
public:
    explicit VistaWeb(QWidget* padre = nullptr);
    ~VistaWeb() override;

    // Una página que genera la aplicación; `base` es su origen (de él cargan sus bibliotecas).
    void mostrarHtml(const QString& html, const QUrl& base);
    // Una página guardada servida por el esquema propio con su origen (`EsquemaWeb::registrarPagina`); falso
    // con otra dirección.
    bool mostrarPagina(const QUrl& url);
    // Una página de la red: solo http(s) con host; cualquier otra dirección no se carga (falso).
    bool cargarUrl(const QUrl& url);
    void recargar();
    bool cargando() const { return _cargando; }
    // Contenido ajeno (un HTML que subió un usuario): tras mostrarlo no se navega a ninguna otra parte.
    void fijarSinNavegar(bool sinNavegar);
    QWebEngineView* vista() const { return _vista; }
    // Si `widget` es una vista web de Chromium o tiene alguna dentro. Un widget así no se pinta en una imagen
    // (el efecto de una transición, grab()): Chromium compone su textura aparte con OpenGL, y pintarla en una
    // imagen la crea a destiempo dentro del pintado de la ventana.
    static bool hayDentro(const QWidget* widget);
    // Marca un widget que crea vistas web mientras se pinta (el visor de un diagrama en vivo, que crea las de
    // sus modelos 3D y páginas al pintarlos): para `hayDentro` cuenta como si ya las tuviera, así que una
    // transición no lo pinta en una imagen antes de que las cree.
    static void marcarAnfitrion(QWidget* widget);
    bool cargada() const { return _cargada; }
    // El puente de las páginas generadas: antes de cada documento se inyecta `chrome.webview.postMessage`
    // (el canal de mensajes de la página; también `DiagramaApp.postMessage` y `Velmora.postMessage`), que
    // lleva cada mensaje por Qt WebChannel a `mensaje`. La aplicación habla a la página con `ejecutar`. Se
    // activa una vez, antes del primer contenido.
    void activarPuente();
    PuenteWeb* puente() const { return _puente; }
    // Ejecuta un script en la página; si lanza, `errorScript` con el error.
    void ejecutar(const QString& script);

signals:
    void mensaje(const QJsonValue& valor);
    void mensajeIlegible(const QString& texto, const QString& error);
    void errorScript(const QString& error);
    void cargaTerminada(bool correcta);
    void cargandoCambiado(bool cargando);

private:
    QWebEngineView* _vista;
    PuenteWeb* _puente = nullptr;
    bool _cargada = false;
    bool _cargando = false;
};
