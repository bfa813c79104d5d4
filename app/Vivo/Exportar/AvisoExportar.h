#pragma once

#include "Diagrama/Exportar/RelojGrabacion.h"
#include "Plataforma/Toolkit/Notificador.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class Temporizador;

// Estado de una tanda de exportación.
enum class EstadoGrabacion
{
    grabando,
    exportando,
    // Cerrando el fichero de un vídeo.
    cerrando,
    guardada,
    error
};

// El aviso de una tanda de exportación: qué pasa, el paso y la pantalla, el reloj de la grabación, lo
// que ha pedido el usuario (parar) y lo guardado; se cierra solo unos segundos después del final. Lo
// crea y lo lleva el exportador; la píldora sobre el visor lo enseña y sus botones lo llaman. Cerrado,
// ya no avisa.
//
//   _grabando / _exportando → (guardada | error | cerrado en el acto)
//   guardada: se cierra a los 6 s (14 s con fuentes sin incrustar); error: a los 1,4 s
class AvisoExportar : public Notificador
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds cierreGuardada{6000};
    static constexpr std::chrono::milliseconds cierreSinIncrustar{14000};
    static constexpr std::chrono::milliseconds cierreError{1400};

    ~AvisoExportar() override;

    // Una grabación de vídeo, una exportación de imágenes y el resultado de una sola imagen guardada.
    static AvisoExportar* _grabando(int total, bool mueveVisor, std::optional<std::chrono::milliseconds> tope,
                                    QObject* padre = nullptr);
    static AvisoExportar* _exportando(int total, bool svg, QObject* padre = nullptr);
    static AvisoExportar* _guardado(QStringList rutas, QSet<QString> fuentes, bool svg,
                                    QObject* padre = nullptr);

    bool esSvg() const { return _esSvg; }
    const QSet<QString>& sinIncrustar() const { return _sinIncrustar; }
    int total() const { return _total; }
    const std::optional<std::chrono::milliseconds>& tope() const { return _tope; }
    bool esImagen() const { return _esImagen; }
    bool mueveVisor() const { return _mueveVisor; }
    EstadoGrabacion estado() const { return _estado; }
    int indice() const { return _indice; }
    const std::optional<QString>& nombrePantalla() const { return _nombrePantalla; }
    bool preparando() const { return _preparando; }
    RelojGrabacion& cronometro() { return _cronometro; }
    const RelojGrabacion& cronometro() const { return _cronometro; }
    bool pararActual() const { return _pararActual; }
    bool pararTodo() const { return _pararTodo; }
    const QStringList& rutas() const { return _rutas; }
    const std::optional<QString>& carpetaDestino() const { return _carpetaDestino; }
    bool cerrado() const { return _cerrado; }
    // Si hay un cierre programado.
    bool cierreProgramado() const;

    std::chrono::milliseconds transcurrido() const;

    // Lo que piden los botones: parar (la tanda entera si tiene varios), cancelar todo, abrir el primer
    // fichero con su programa y enseñarlo en su carpeta (o abrir la carpeta de destino con varios).
    void detener();
    void _cancelar();
    void abrir();
    void mostrarEnCarpeta();

    // Lo que hace el exportador.
    void _paso(int indice, std::optional<QString> nombre);
    void fijarEstado(EstadoGrabacion estado) { _estado = estado; }
    void fijarPreparando(bool preparando) { _preparando = preparando; }
    // Al empezar cada fichero de una tanda.
    void limpiarPararActual() { _pararActual = false; }
    void _tic();
    void _fallo();
    void _guardadas(QStringList rutas, std::optional<QString> carpeta, QSet<QString> sinIncrustar = {});
    void _programarCierre(std::chrono::milliseconds espera);
    void _cerrar();
    void fijarAlCerrar(std::function<void(AvisoExportar*)> accion) { _alCerrar = std::move(accion); }

private:
    explicit AvisoExportar(QObject* padre);

    bool _esSvg = false;
    QSet<QString> _sinIncrustar;
    int _total = 1;
    std::optional<std::chrono::milliseconds> _tope;
    bool _esImagen = false;
    bool _mueveVisor = false;
    EstadoGrabacion _estado = EstadoGrabacion::grabando;
    int _indice = 0;
    std::optional<QString> _nombrePantalla;
    bool _preparando = false;
    RelojGrabacion _cronometro;
    bool _pararActual = false;
    bool _pararTodo = false;
    QStringList _rutas;
    std::optional<QString> _carpetaDestino;
    std::function<void(AvisoExportar*)> _alCerrar;
    Temporizador* _temporizadorCierre = nullptr;
    bool _cerrado = false;
};
