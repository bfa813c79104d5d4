#pragma once

#include "app_export.h"

#include <QUrl>
#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

// Las vistas web de la aplicación (modelos 3D, páginas HTML): todas sobre un único perfil endurecido,
// sin disco (ni cookies ni almacenamiento que sobrevivan), sin complementos, sin ventanas nuevas, sin
// acceso del contenido local a otros ficheros locales, sin descargas ni permisos del dispositivo, y sin
// navegar a file: ni javascript:.
namespace PerfilWeb {

APP_EXPORT QWebEngineProfile* perfil();
// Si una página de la aplicación puede ir a `url` (solo http, https, data y about:blank).
APP_EXPORT bool navegacionPermitida(const QUrl& url);

} // namespace PerfilWeb

// Un widget con una vista web del perfil endurecido. La página se crea al mostrar el primer contenido.
class APP_EXPORT VistaWeb : public QWidget
{
    Q_OBJECT
public:
    explicit VistaWeb(QWidget* padre = nullptr);
    ~VistaWeb() override;

    // Una página que genera la aplicación; `base` es su origen (de él cargan sus bibliotecas).
    void mostrarHtml(const QString& html, const QUrl& base);
    // Una página de la red: solo http(s) con host; cualquier otra dirección no se carga (falso).
    bool cargarUrl(const QUrl& url);
    void recargar();
    bool cargando() const { return _cargando; }
    // Contenido ajeno (un HTML que subió un usuario): tras mostrarlo no se navega a ninguna otra parte.
    void fijarSinNavegar(bool sinNavegar);
    QWebEngineView* vista() const { return _vista; }
    bool cargada() const { return _cargada; }

signals:
    void cargaTerminada(bool correcta);
    void cargandoCambiado(bool cargando);

private:
    QWebEngineView* _vista;
    bool _cargada = false;
    bool _cargando = false;
};
