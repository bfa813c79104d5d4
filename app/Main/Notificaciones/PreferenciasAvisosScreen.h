#pragma once

#include "app_export.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class BarraEsperas;
class BotonHora;
class CabeceraAsistente;
class ChipSeveridad;
class FilaInterruptor;
class NotificacionesServicio;
class PlegableAvisos;
class PreferenciasAvisosController;
class PreferenciasAvisosRepositorio;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
class TarjetaAsistente;

// Abre las preferencias de avisos en la ventana flotante (640 × 860, se cierra al pulsar fuera) desde
// `contexto`; sin repositorio ni servicio, los de la aplicación. Termina al cerrarse.
APP_EXPORT QCoro::Task<> mostrarPreferenciasAvisos(QWidget* contexto,
                                                   PreferenciasAvisosRepositorio* repositorio = nullptr,
                                                   NotificacionesServicio* servicio = nullptr);

// Qué avisos recibe el usuario y cuándo: la cabecera con el estado del guardado y seis tarjetas (los avisos
// de alarmas, qué avisa, cuándo, las horas de silencio, las instalaciones silenciadas y la prueba en este
// dispositivo). Es dueña de su controlador; al irse, lo que quede por guardar se guarda igual.
class APP_EXPORT PreferenciasAvisosScreen : public QWidget
{
    Q_OBJECT
public:
    PreferenciasAvisosScreen(PreferenciasAvisosController* controlador, std::function<void()> cerrar,
                             QWidget* padre = nullptr);
    ~PreferenciasAvisosScreen() override;

    PreferenciasAvisosController* controlador() const { return _controlador; }
    QString subtituloActual() const;

    // Para mirarla y manejarla.
    FilaInterruptor* interruptor(const QString& nombre) const;
    QList<ChipSeveridad*> chips() const;
    BarraEsperas* esperaAlarmas() const { return _esperaAlarmas; }
    BarraEsperas* esperaSinConexion() const { return _esperaSinConexion; }
    PlegableAvisos* plegableSinConexion() const { return _plegableSinConexion; }
    PlegableAvisos* plegableHoras() const { return _plegableHoras; }
    BotonHora* horaDesde() const { return _desde; }
    BotonHora* horaHasta() const { return _hasta; }
    QWidget* botonSilenciar() const { return _botonSilenciar; }
    QWidget* botonPrueba() const;
    QList<QWidget*> tarjetas() const { return _tarjetas; }
    // Las tarjetas 2 a 5 se ven atenuadas y no responden.
    bool atenuadas() const { return _atenuadas; }
    QLabel* resultadoPrueba() const { return _resultado; }

    // Lo que hace el botón de silenciar: abre el selector y silencia la elegida.
    QCoro::Task<> elegirInstalacion();

private:
    void actualizar();
    void construir();
    QWidget* tarjetaActivas();
    QWidget* tarjetaQueAvisa();
    QWidget* tarjetaCuando();
    QWidget* tarjetaSilencio();
    QWidget* tarjetaSilenciadas();
    QWidget* tarjetaDispositivo();
    void actualizarSilenciadas();
    void actualizarPrueba();

    PreferenciasAvisosController* _controlador;
    std::function<void()> _cerrar;
    CabeceraAsistente* _cabecera;
    QStackedLayout* _cuerpo;
    QWidget* _error;
    QWidget* _cargando;
    QWidget* _lista = nullptr;
    bool _construida = false;
    bool _atenuadas = false;
    QList<QWidget*> _tarjetas;
    QList<QWidget*> _velos;
    QHash<QString, FilaInterruptor*> _interruptores;
    QList<ChipSeveridad*> _chips;
    BarraEsperas* _esperaAlarmas = nullptr;
    BarraEsperas* _esperaSinConexion = nullptr;
    PlegableAvisos* _plegableSinConexion = nullptr;
    PlegableAvisos* _plegableHoras = nullptr;
    BotonHora* _desde = nullptr;
    BotonHora* _hasta = nullptr;
    TarjetaAsistente* _tarjetaSilenciadas = nullptr;
    QVBoxLayout* _filasSilenciadas = nullptr;
    QLabel* _sinSilenciadas = nullptr;
    QHash<qint64, QWidget*> _silenciadas;
    QWidget* _botonSilenciar = nullptr;
    QVBoxLayout* _huecoPrueba = nullptr;
    QWidget* _botonPrueba = nullptr;
    bool _botonPruebaEnviando = false;
    PlegableAvisos* _plegableResultado = nullptr;
    QLabel* _resultado = nullptr;
};
