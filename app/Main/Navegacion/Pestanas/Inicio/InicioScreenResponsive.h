#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

#include <QStringList>

#include <functional>
#include <optional>

class Animacion;
class CarruselLogosInicio;
class EfectoTransformado;
class InicioController;
class MapaInstalaciones;
class PulsatingLogo;
class QLabel;

// Pestaña de inicio ("Inicio"): desde 600 px de ancho, el mapa de instalaciones arriba y debajo la caja
// de bienvenida y la de logos con un divisor que reparte la fila (el reparto se recuerda en
// "preferencias_mapa"); más estrecha, solo la bienvenida sobre el rojo de marca. Recibe las
// instalaciones que el usuario puede ver (ninguna lista: sin restricción) y la acción que abre el
// enlace de una chincheta, si la hay.
class APP_EXPORT InicioScreenResponsive : public PantallaPestana
{
    Q_OBJECT
public:
    InicioScreenResponsive(std::optional<QStringList> instalacionesVisiblesIds,
                           std::function<void(qint64)> alAbrirInstalacion, QWidget* padre = nullptr);
    ~InicioScreenResponsive() override;

    const std::optional<QStringList>& instalacionesVisiblesIds() const { return _instalacionesVisiblesIds; }
    const std::function<void(qint64)>& alAbrirInstalacion() const { return _alAbrirInstalacion; }

    InicioController* controlador() const { return _controlador; }
    MapaInstalaciones* mapa() const { return _mapa; }
    bool escritorio() const { return _escritorio; }
    bool angosto() const { return _angosto; }
    // En la disposición estrecha: apaisada cuando el cuerpo es más ancho que alto.
    bool apaisado() const { return _apaisado; }
    // Al acabar la carga, la rueda de espera se va y el contenido (la bienvenida o la disposición
    // estrecha) entra en 350 ms; de golpe con Reducir movimiento.
    double opacidadContenido() const { return _opacidadContenido; }
    double escalaContenido() const { return _escalaContenido; }
    double opacidadEspera() const { return _opacidadEspera; }
    // Vueltas de la rueda de espera (0..1, una por segundo); se para cuando deja de verse.
    double giroEspera() const;
    // El divisor: opaco en la fila ancha y transparente en páginas (300 ms); su asa, de 3 px o de 5 px con
    // el puntero encima o arrastrando (150 ms).
    double opacidadDivisor() const;
    double anchoAsaDivisor() const;
    // El texto de la bienvenida (rico), cortado a dos líneas.
    QString textoSaludo() const;

    // Alto de la fila inferior para un contenido de alto h: 110 px hasta 380, 150 px desde 900.
    static double altoFila(double h);
    // Visibilidad de la caja de logos por su fracción u del ancho: 0 hasta 0.25, 1 desde 0.3.
    static double visibilidadCarrusel(double u);
    // Paso de un arrastre hacia el umbral de 0.8, frenado desde 0.65.
    static double amortiguar(double paso, double fraccion);

    // Un paso de arrastre del divisor o de las páginas (en píxeles) y su fin.
    void alArrastrar(double dx);
    void alSoltar();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void alCambiar();
    void disponer();
    QString textoDatosEmpresa(int ancho) const;
    void disponerMovil();
    void aplicarTransicionCarga();
    void animarFraccionA(double destino);

    std::optional<QStringList> _instalacionesVisiblesIds;
    std::function<void(qint64)> _alAbrirInstalacion;
    InicioController* _controlador;
    QWidget* _contenido;
    MapaInstalaciones* _mapa;
    QWidget* _bienvenida;
    QWidget* _carrusel;
    QWidget* _sombraBienvenida;
    QWidget* _sombraCarrusel;
    QWidget* _divisor;
    QWidget* _contenidoBienvenida;
    EfectoTransformado* _efectoBienvenida;
    PulsatingLogo* _logo;
    double _tamanoLogo = 80;
    QLabel* _saludo;
    QLabel* _datosEmpresa;
    CarruselLogosInicio* _banda;
    QWidget* _ranuraVertical;
    CarruselLogosInicio* _vertical;
    CarruselLogosInicio* _clientes;
    QWidget* _movil;
    QWidget* _contenidoMovil;
    EfectoTransformado* _efectoMovil;
    PulsatingLogo* _logoMovilVertical;
    PulsatingLogo* _logoMovilApaisado;
    QLabel* _subtituloMovil;
    QLabel* _saludoMovil;
    bool _apaisado = false;
    Animacion* _autocompletar;
    Animacion* _transicionCarga;
    Animacion* _giroEspera;
    bool _eraCargando = true;
    double _opacidadContenido = 0;
    double _escalaContenido = 0.92;
    double _opacidadEspera = 1;
    double _fraccionDestino = 0.6;
    std::optional<double> _fraccionAncha;
    bool _eraAngosto = false;
    bool _escritorio = true;
    bool _angosto = false;
    double _ancho = 0;
    std::optional<QPointF> _arrastreDesde;
};
