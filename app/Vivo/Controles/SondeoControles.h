#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ControlAjeno.h"
#include "Dravium/ControlDravium.h"
#include "Dravium/ParametroControl.h"
#include "Dravium/ResultadoDravium.h"
#include "Main/Compartido/ClaveParametro.h"
#include "Plataforma/Toolkit/RelojHilo.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class DraviumCliente;

// Lo que una pasada de sondeo necesita del controlador, tomado al empezarla: las listas son copias
// compartidas, así que tomarlas no copia nada.
struct EntradaSondeo
{
    int generacion = 0;
    std::optional<QString> token;
    // Dispositivo de la instalación y equipos que están en el de otra.
    std::optional<QString> dispositivo;
    QHash<QString, ControlAjeno> ajenos;
    QList<ControlDravium> controles;
    QHash<QString, QList<ParametroControl>> parametros;
    // Valor aplicado de cada escritura aún pendiente de confirmar: es el que se muestra.
    QHash<ClaveParametro, double> fijados;
    QSet<ClaveParametro> graficados;
    // Los plazos de las peticiones se miden con el reloj instalado (el simulado de las pruebas).
    bool relojDelegado = false;
};

// Lo leído en una pasada y ya fundido con lo que había al empezarla.
struct SalidaSondeo
{
    using LecturaParametros = ResultadoDravium<QList<ParametroControl>>;

    std::shared_ptr<const EntradaSondeo> entrada;
    // Texto de la excepción que cortó la pasada.
    std::optional<QString> fallo;
    // Los equipos de la entrada con lo leído del cloud; si alguno cambió de conexión o de alarmas.
    QList<ControlDravium> controles;
    bool cambioEquipos = false;
    // Las listas de parámetros de la entrada que cambiaron, ya fundidas; si alguna cambió.
    QHash<QString, QList<ParametroControl>> cambiadas;
    bool cambioParametros = false;
    // Valores nuevos de los parámetros graficados.
    QList<std::pair<ClaveParametro, double>> puntos;
    // El estado leído de cada equipo, en el orden de `uuids` (para fundir sobre otra lista que la de
    // la entrada).
    QList<QString> uuids;
    std::vector<LecturaParametros> estados;
};

namespace SondeoControlesFusion {

// El parámetro con el estado leído de su equipo y, si tiene una escritura pendiente, con el valor
// aplicado.
APP_EXPORT ParametroControl fusionar(const QString& controlUuid, const ParametroControl& parametro,
                                     const SalidaSondeo::LecturaParametros* estado,
                                     const QHash<ClaveParametro, double>& fijados);
// Dos valores son el mismo si ambos existen y difieren menos que la tolerancia del controlador.
APP_EXPORT bool mismoValor(std::optional<double> a, std::optional<double> b);
// Dispositivo del que se lee un equipo: el suyo si es ajeno, si no el de la instalación.
APP_EXPORT std::optional<QString> dispositivoDe(const QHash<QString, ControlAjeno>& ajenos,
                                                const std::optional<QString>& propio, const QString& uuid);
// Lee los equipos de cada dispositivo implicado a la vez (el de la instalación y los de los ajenos) y
// reúne los de cada uno; el primer error solo si ninguno leyó.
APP_EXPORT QCoro::Task<ResultadoDravium<QList<ControlDravium>>> equiposDe(DraviumCliente* cliente,
                                                                          QList<QString> uuids,
                                                                          QHash<QString, ControlAjeno> ajenos,
                                                                          std::optional<QString> propio);

} // namespace SondeoControlesFusion

// Las pasadas de sondeo de un controlador en un hilo aparte, con su propio cliente del cloud (y su
// propio gestor de red): pide, espera, lee y funde ahí, y entrega cada pasada entera de una vez. Se
// crea en el hilo de la interfaz, se mueve a su hilo y ahí se usa y se destruye.
class APP_EXPORT SondeoControles : public QObject
{
    Q_OBJECT
public:
    using Entrega = std::function<void(std::shared_ptr<SalidaSondeo>)>;

    // `principal` vive en el hilo de la interfaz y más que este objeto; `entregar` se llama en el hilo
    // del sondeo al acabar cada pasada.
    SondeoControles(QObject* principal, Entrega entregar);
    ~SondeoControles() override;

    // En el hilo del sondeo.
    void pasar(std::shared_ptr<const EntradaSondeo> entrada);

private:
    QCoro::Task<> _pasada(std::shared_ptr<const EntradaSondeo> entrada);
    DraviumCliente* _clienteCon(const std::optional<QString>& token);
    static bool _sigue(const QPointer<SondeoControles>& vivo) { return vivo && !vivo->_cerrando; }

    Entrega _entregar;
    RelojHilo _reloj;
    QPointer<DraviumCliente> _cliente;
    bool _cerrando = false;
};
