#pragma once

#include "app_export.h"

#include "Plataforma/Web/MensajePagina.h"

#include <QByteArray>
#include <QJsonValue>
#include <QPointer>
#include <QSizeF>
#include <QUrl>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Animacion;
class BibliotecaHtmlRepositorio;
class PaginaHtmlMarcador;
class QTimer;
class VistaWeb;

// Las entradas de una página HTML viva.
struct EntradasPaginaHtml
{
    // Ruta del HTML en "diagrama-archivos".
    QString ruta;
    QString nombre;
    bool interactivo = true;
    // Zoom del contenido (CSS); 1 sin zoom.
    double zoom = 1;
    bool transparente = false;
    // Los datos vivos para la página, en texto JSON; nada sin datos.
    std::optional<QByteArray> datos;
    // Hace una escritura que pide la página (clave y valor); sin ella la página no puede escribir.
    std::function<QCoro::Task<bool>(QString clave, double valor)> alEscribir;
};

// Una página HTML guardada (de la biblioteca o un simulador) en una vista web, con el puente que se le
// añade al final: recibe los datos vivos del elemento ("datosdiagrama"), pide escrituras que contesta
// `alEscribir`, y no sale de su marco (ni enlaces fuera de la página ni ventanas nuevas). Se sirve desde
// memoria con un origen propio. Sirve al elemento `html` del diagrama, a la vista previa de la galería y a
// los simuladores.
class APP_EXPORT PaginaHtml final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int vigilanciaMs = 400;
    static constexpr double ladoMaximo = 4096;
    static constexpr double pasoEscala = 0.025;
    static constexpr double escalaMinima = 0.25;

    PaginaHtml(BibliotecaHtmlRepositorio* repositorio, EntradasPaginaHtml entradas, QWidget* padre = nullptr);
    ~PaginaHtml() override;

    // Nuevas entradas: otra ruta u otro fondo vuelven a cargar; otro zoom u otros datos van a la página viva.
    void reconstruir(EntradasPaginaHtml entradas);
    const EntradasPaginaHtml& entradas() const { return _e; }
    // El tamaño de la caja del elemento en unidades del diagrama (sin él, el del propio widget).
    void fijarCaja(QSizeF caja);

    bool listo() const { return _listo; }
    bool cargado() const { return _cargado; }
    const std::optional<QString>& error() const { return _error; }
    std::optional<double> escala() const { return _escala; }
    VistaWeb* web() const { return _web; }
    // La dirección con que se sirve la página ahora (vacía antes de tenerla).
    const QUrl& direccion() const { return _url; }

    // El guion del puente para un zoom, y la página con él antes del último "</body>".
    static QString guion(double zoom);
    static QString documento(const QString& html, double zoom);
    // La escala de render para un widget de `tamano` lógico, con densidad × escala en pantalla `s`: nada sin
    // tamaño o con `s` no válida; el lado mayor nunca pasa de 4096 píxeles físicos (el paso se toma entonces
    // hacia abajo), pasos de 0,025 y al menos 0,25.
    static std::optional<double> escalaVisible(QSizeF tamano, double s);
    // Un número como lo escribe el puente: 1 como 1.0.
    static QString real(double v);

signals:
    void estadoCambiado();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    class Velo;

    void _iniciar();
    QCoro::Task<> _cargar(QString ruta, int generacion);
    void _reiniciar();
    void _alCargar();
    void _mandarDatos();
    void _ejecutar(const QString& script);
    void _alMensaje(const QJsonValue& mensaje);
    QCoro::Task<> _escribir(MensajePagina::Escritura escritura);
    void _vigilarEscala();
    void _tirarVista();
    void _colocar();

    QPointer<BibliotecaHtmlRepositorio> _repo;
    EntradasPaginaHtml _e;
    VistaWeb* _web = nullptr;
    Velo* _velo = nullptr;
    QTimer* _vigilancia = nullptr;
    QUrl _url;
    std::optional<QSizeF> _caja;
    bool _listo = false;
    bool _cargado = false;
    std::optional<QString> _error;
    std::optional<double> _escala;
    int _generacion = 0;
    std::shared_ptr<bool> _vivo = std::make_shared<bool>(true);
};
