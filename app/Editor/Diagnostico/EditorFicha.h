#pragma once

// El panel de la derecha de la biblioteca de diagnósticos: la ficha abierta con su nombre y sus reglas,
// cada regla en una tarjeta con sus condiciones, su diagnóstico, sus pasos (con cambios de configuración) y
// su probador. Cada edición hace una versión nueva de la ficha y se la da a la biblioteca al momento; el
// editor no guarda copia propia salvo lo que enseña, ni guarda nada en el backend.

#include "app_export.h"

#include "BotonesBiblioteca.h"
#include "CamposBiblioteca.h"
#include "DesplegadoBiblioteca.h"
#include "GlifosBiblioteca.h"
#include "RotulosBiblioteca.h"

#include "Diagrama/Diagnostico/EdicionDiagnostico.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace BibliotecaDiagnosticos {

// Lo que la biblioteca da al editor: elegir un parámetro de un equipo del modelo de la ficha (nada si no
// se eligió o no sirve) y aplicar un cambio a la ficha abierta.
struct OperacionesFicha
{
    std::function<QCoro::Task<std::optional<ParametroControl>>(bool ajustables)> elegirParametro;
    std::function<void(std::function<FichaDiagnostico(const FichaDiagnostico&)>)> editar;
};

class Probador;

// Una condición: icono, nombre (que cambia de parámetro), minutos o operador y valores, ventana y quitar.
class APP_EXPORT FilaCondicion final : public QWidget
{
    Q_OBJECT
public:
    struct Acciones
    {
        std::function<void(CondicionDiagnostico, bool estructura)> alCambiar;
        std::function<void()> alBorrar;
        std::function<void()> alCambiarParametro;
    };
    FilaCondicion(CondicionDiagnostico condicion, Acciones acciones, QWidget* padre = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    CondicionDiagnostico _condicion;
    Acciones _acciones;
};

// Un paso de la solución: número, texto, caja del cambio de configuración y sus botones.
class APP_EXPORT FilaSolucion final : public QWidget
{
    Q_OBJECT
public:
    struct Acciones
    {
        std::function<void(SolucionDiagnostico, bool estructura)> alCambiar;
        std::function<void()> alElegirCambio;
        // Nula en el primer paso.
        std::function<void()> alSubir;
        std::function<void()> alBorrar;
    };
    FilaSolucion(int numero, QRgb color, SolucionDiagnostico paso, Acciones acciones,
                 QWidget* padre = nullptr);

private:
    SolucionDiagnostico _paso;
    Acciones _acciones;
};

// La tarjeta de una regla.
class APP_EXPORT TarjetaRegla final : public QWidget
{
    Q_OBJECT
public:
    ~TarjetaRegla() override;
    TarjetaRegla(ReglaDiagnostico regla, OperacionesFicha operaciones,
                 std::function<void(ReglaDiagnostico)> alCambiar, std::function<void()> alBorrar,
                 bool abierta, QWidget* padre = nullptr);

    const ReglaDiagnostico& regla() const { return _regla; }
    // La regla que viene de fuera: si es otra, se rehace todo.
    void ponerRegla(const ReglaDiagnostico& regla);
    bool abierta() const { return _abierta; }
    void alternar();
    Probador* probador() const { return _probador; }
    QWidget* cuerpo() const { return _cuerpo; }
    QString resumen() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    void _cambiar(ReglaDiagnostico regla, bool estructura);
    void _actualizarCabecera();
    void _reconstruirCuerpo();
    void _cuerpoCondiciones(QVBoxLayout* l);
    void _cuerpoDiagnostico(QVBoxLayout* l);
    void _cuerpoSoluciones(QVBoxLayout* l);
    QCoro::Task<> _anadirCondicion();
    QCoro::Task<> _cambiarParametro(int i);
    QCoro::Task<> _anadirPasoCambio();
    QCoro::Task<> _elegirCambioDe(int i);
    QCoro::Task<std::optional<CambioConfiguracion>> _elegirCambio();

    ReglaDiagnostico _regla;
    OperacionesFicha _operaciones;
    std::function<void(ReglaDiagnostico)> _alCambiar;
    std::function<void()> _alBorrar;
    bool _abierta;
    QWidget* _cabecera;
    QLabel* _titulo;
    QLabel* _resumen;
    class Interruptor* _activa;
    FlechaDesplegar* _flecha;
    QVBoxLayout* _capa;
    QPointer<QWidget> _cuerpo;
    Desplegado* _despliegue;
    Probador* _probador;
};

// El probador de una regla: valores inventados y alarmas encendidas, y si saltaría con sus evidencias.
class APP_EXPORT Probador final : public QWidget
{
    Q_OBJECT
public:
    explicit Probador(ReglaDiagnostico regla, QWidget* padre = nullptr);

    void ponerRegla(const ReglaDiagnostico& regla);
    bool abierto() const { return _abierto; }
    void alternar();
    // Lo que se evaluó la última vez.
    bool salta() const { return !_resultado.isEmpty(); }
    QStringList evidencias() const;
    // Las filas a la vista: el parámetro de biblioteca de cada una.
    QList<qint64> parametros() const;
    void ponerValor(qint64 libraryParameter, std::optional<double> valor);
    void ponerAlarma(qint64 libraryParameter, bool encendida);
    InsigniaResultado* insignia() const { return _insignia; }
    QWidget* cabecera() const { return _cabecera; }

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void _evaluar();
    void _reconstruirFilas();

    ReglaDiagnostico _regla;
    bool _abierto = false;
    QHash<qint64, double> _valores;
    QSet<qint64> _alarmas;
    QList<DiagnosticoActivo> _resultado;
    QString _firmaFilas;
    QWidget* _cabecera;
    QWidget* _cuerpo;
    QVBoxLayout* _capaFilas;
    QPointer<QWidget> _filas;
    QLabel* _evidencias;
    Desplegado* _despliegue;
    InsigniaResultado* _insignia;
    FlechaDesplegar* _flecha;
};

// El editor de la ficha abierta.
class APP_EXPORT EditorFicha final : public QWidget
{
    Q_OBJECT
public:
    EditorFicha(FichaDiagnostico ficha, OperacionesFicha operaciones, QWidget* padre = nullptr);

    // La ficha como la tiene ahora la biblioteca (tras cada edición, o tras guardar).
    void ponerFicha(const FichaDiagnostico& ficha);
    const FichaDiagnostico& ficha() const { return _ficha; }
    QList<TarjetaRegla*> tarjetas() const;
    CampoLinea* campoNombre() const { return _nombre; }
    void anadirRegla();

private:
    void _reconciliar();
    void _reglas(QList<ReglaDiagnostico> reglas);

    FichaDiagnostico _ficha;
    OperacionesFicha _operaciones;
    CampoLinea* _nombre;
    QLabel* _cabeceraReglas;
    QPointer<Vacio> _vacio;
    QVBoxLayout* _capaTarjetas;
    QList<QPointer<TarjetaRegla>> _tarjetas;
};

} // namespace BibliotecaDiagnosticos
