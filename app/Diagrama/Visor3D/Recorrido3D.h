#pragma once

#include "Diagrama/Documento/EntradaRecorrido.h"
#include "Diagrama/Documento/ParadaRecorrido.h"
#include "Diagrama/Documento/VistaCamara.h"
#include "Diagrama/Visor3D/Visor3D.h"
#include "TokensVisorDiagrama.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class Temporizador;
class TarjetaControles3D;

namespace Recorrido3DInterno {
class BotonRedondo;
class ChipParada;
class BotonMantener;
} // namespace Recorrido3DInterno

// Las entradas de un recorrido (el dueño lo reconstruye para cambiarlas).
struct OpcionesRecorrido3D
{
    QString url;
    std::optional<EntradaRecorrido> entrada;
    QList<ParadaRecorrido> paradas;
    double segundosParada = 6;
    bool mostrarParadas = true;
    bool minimapa = true;
    bool sombreado = true;
    // La cámara de la vista orbital de la que se sale y a la que se vuelve, y dónde se veía.
    std::optional<VistaCamara> desde;
    std::optional<QRectF> marco;
    QList<PuntoVisor3D> puntos;
    QHash<QString, QString> colores;
    QRgb colorPuntos = TokensVisorDiagrama::acento;
    double tamanoPuntos = 15;
    std::optional<double> tamanoIcono;
    bool colocar = false;
    bool elegirPieza = false;
    std::optional<QString> seleccionado;
    std::optional<QString> resaltar;
    std::function<void(Vector3 posicion, Vector3 normal)> alColocar;
    std::function<void(const QString& id)> alPulsarPunto;
    std::function<void(const QString& nombre)> alElegirPieza;
    std::function<void(const QStringList& nombres)> alMateriales;
    // El recorrido acabó y el dueño lo quita; sin ella no hay botón de salir ni se sale.
    std::function<void()> alSalir;
};

// El recorrido a pie sobre el visor 3D en su modo de recorrido: los controles encima de la vista web (fila
// de arriba, botones de subir y bajar del modo fantasma, tarjeta de controles, paradas y el botón extra del
// dueño), el estado que cuenta la página y los dos plazos del reloj del proyecto (7 s de la tarjeta, 4 s de
// la salida si la página no dice "salido").
class Recorrido3D : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ayudaMs = 7000;
    static constexpr int salidaMs = 4000;

    Recorrido3D(OpcionesRecorrido3D opciones, Visor3DController* controlador = nullptr,
                QWidget* botonAccion = nullptr, QWidget* padre = nullptr);
    ~Recorrido3D() override;

    void reconstruir(OpcionesRecorrido3D opciones);

    Visor3D* visor() const { return _visorWeb; }
    Visor3DController* controlador() const { return _visor; }

    bool fantasma() const { return _fantasma; }
    bool ayuda() const { return _ayuda; }
    bool cargado() const { return _cargado; }
    const std::optional<QString>& paradaActual() const { return _paradaActual; }
    bool visitando() const { return _visitando; }
    bool planoVisible() const { return _planoVisible; }
    double fraccionPlano() const { return _fraccionPlano; }
    bool planoGrande() const { return _planoGrande; }
    double fraccionPlanoGrande() const { return _fraccionPlanoGrande; }
    bool saliendo() const { return _saliendo; }
    // El margen derecho de la columna de abajo, en píxeles, para que el plano no quede tapado.
    double margenDerechoAbajo() const;

    // Los controles (para las pruebas y la accesibilidad): nulos cuando no existen.
    QWidget* botonSalir() const;
    QWidget* botonPlano() const;
    QWidget* botonEntrada() const;
    QWidget* botonFantasma() const;
    QWidget* botonAyuda() const;
    QWidget* botonSubir() const;
    QWidget* botonBajar() const;
    QWidget* tarjeta() const;
    // La tarjeta de controles se quiere a la vista (puede estar aún entrando o saliendo).
    bool tarjetaQuerida() const { return _tarjetaQuerida; }
    // Su opacidad y lo que le falta por subir, en píxeles, en este instante.
    double opacidadTarjeta() const;
    double bajadaTarjeta() const;
    QWidget* botonVisita() const;
    QList<QWidget*> chipsParadas() const;
    QWidget* botonAccion() const { return _botonAccion; }

    // Lo que hace cada control y cada mensaje de la página (públicos para el visor y las pruebas).
    void _salir();
    void _terminarSalida();
    void _cambiarVisita();
    void _irAParada(const ParadaRecorrido& parada);
    void _cambiarFantasma(bool valor);
    void _alCargar();
    void _alMensaje(const QJsonObject& mensaje);

signals:
    void estadoCambiado();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    OpcionesVisor3D opcionesVisor() const;
    void crearControles();
    void crearChips();
    void actualizar();
    void colocar();
    double unidad() const;

    OpcionesRecorrido3D _opciones;
    QPointer<Visor3DController> _visor;
    Visor3DController* _propio = nullptr;
    Visor3D* _visorWeb = nullptr;
    QPointer<QWidget> _botonAccion;
    bool _fantasma = false;
    bool _ayuda = false;
    bool _cargado = false;
    std::optional<QString> _paradaActual;
    bool _visitando = false;
    bool _planoVisible = true;
    double _fraccionPlano = 0;
    bool _planoGrande = false;
    double _fraccionPlanoGrande = 0;
    bool _saliendo = false;
    Temporizador* _temporizadorAyuda = nullptr;
    Temporizador* _temporizadorSalida = nullptr;
    Animacion* _fundidoMantener = nullptr;
    Animacion* _deslizMantener = nullptr;
    bool _mantenerQuerido = false;
    Animacion* _fundidoTarjeta = nullptr;
    Animacion* _deslizTarjeta = nullptr;
    bool _tarjetaQuerida = false;
    Animacion* _margenAnim = nullptr;
    std::optional<double> _margenDesde;
    double _margenHasta = 0;

    Recorrido3DInterno::BotonRedondo* _salirBoton = nullptr;
    Recorrido3DInterno::BotonRedondo* _planoBoton = nullptr;
    Recorrido3DInterno::BotonRedondo* _entradaBoton = nullptr;
    Recorrido3DInterno::BotonRedondo* _fantasmaBoton = nullptr;
    Recorrido3DInterno::BotonRedondo* _ayudaBoton = nullptr;
    Recorrido3DInterno::BotonMantener* _subir = nullptr;
    Recorrido3DInterno::BotonMantener* _bajar = nullptr;
    TarjetaControles3D* _tarjeta = nullptr;
    Recorrido3DInterno::ChipParada* _visitaChip = nullptr;
    QList<Recorrido3DInterno::ChipParada*> _chips;
};
