#pragma once

#include "app_export.h"

#include "Vivo/Controles/ValidacionControl.h"

#include "Dravium/ControlDravium.h"
#include "Dravium/ParametroControl.h"
#include "Main/Compartido/ClaveParametro.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

class AlmacenCajas;
class Caja;
class ControlesController;
class Temporizador;

// Lo que decide la pestaña de controles sin pintar nada: qué equipos y parámetros se ven con los
// filtros, qué tarjetas están desplegadas (recordadas en la caja local), los avisos de equipo sin
// conexión, la edición abierta (su campo, la opción elegida y los pasos) y si lo propuesto se puede
// escribir. La pestaña lo lee al reconstruirse; cambiarlo no reconstruye nada (lo hace quien lo cambia),
// salvo el fin de un aviso, que se avisa con `avisoVencido`.
class APP_EXPORT ControlesTabController : public QObject
{
    Q_OBJECT
public:
    enum class FiltroTipo
    {
        todos,
        consignas,
        comandos,
        lecturas,
    };
    static QString etiqueta(FiltroTipo filtro);

    static constexpr const char* nombreCaja = "controles_equipos_desplegado";
    // Lo que dura el aviso de un equipo sin conexión.
    static constexpr std::chrono::milliseconds duracionAviso{4000};

    // `almacen` guarda las tarjetas desplegadas; ha de vivir más que el controlador.
    ControlesTabController(ControlesController* controles, bool puedeModificar, AlmacenCajas* almacen,
                           QObject* padre = nullptr);
    ~ControlesTabController() override;

    ControlesController* controles() const;
    bool puedeModificar() const { return _puedeModificar; }

    // ─── Lo que se muestra ───
    // Equipos con algo visible con los filtros, en el orden del controlador.
    QList<ControlDravium> equipos() const;
    QList<ParametroControl> visiblesDe(const QString& controlUuid) const;
    // Las categorías de solo lectura (y la configuración), en el orden de sus apartados.
    QList<ParametroControl> lecturasDe(const QString& controlUuid) const;
    bool hayLecturas() const;
    bool tipoDisponible(FiltroTipo tipo) const;
    // El filtro de tipo, con al menos dos tipos; el de equipo, con más de un equipo.
    bool mostrarFiltroTipo() const;
    bool mostrarFiltroEquipo() const;
    // Lo que enseña el cuerpo de una tarjeta con el filtro de tipo.
    bool conLecturas() const
    {
        return _filtroTipo == FiltroTipo::todos || _filtroTipo == FiltroTipo::lecturas;
    }
    bool conConsignas() const
    {
        return _filtroTipo == FiltroTipo::todos || _filtroTipo == FiltroTipo::consignas;
    }
    bool conComandos() const
    {
        return _filtroTipo == FiltroTipo::todos || _filtroTipo == FiltroTipo::comandos;
    }
    // Derechos: los de la pestaña y los del equipo (configuración o ajustes; comandos).
    bool puedeAjustar(const ControlDravium& control, const ParametroControl& parametro) const;
    bool puedeEscribirComandos(const ControlDravium& control) const;

    // ─── Filtros (cambiarlos cierra la edición) ───
    FiltroTipo filtroTipo() const { return _filtroTipo; }
    const std::optional<QString>& filtroEquipo() const { return _filtroEquipo; }
    void setFiltroTipo(FiltroTipo filtro);
    void setFiltroEquipo(std::optional<QString> controlUuid);

    // ─── Tarjetas desplegadas ───
    const QSet<QString>& desplegados() const { return _desplegados; }
    // Clave en la caja: la instalación ("null" sin ella), "_" y el equipo.
    QString claveDesplegado(const QString& controlUuid) const;
    // Desplegada solo si está en línea y se dejó desplegada.
    bool desplegada(const ControlDravium& control) const;
    enum class Alternado
    {
        // Equipo desconocido: nada.
        nada,
        // Sin conexión: no se despliega; toca avisar.
        sinConexion,
        cambiado,
    };
    // Despliega o pliega y lo guarda en la caja.
    Alternado alternarDesplegado(const QString& controlUuid);

    // ─── Avisos sin conexión ───
    const QSet<QString>& avisosSinConexion() const { return _avisosSinConexion; }
    bool conAviso(const ControlDravium& control) const;
    int sacudidas(const QString& controlUuid) const { return _sacudidas.value(controlUuid); }
    // Cuenta una sacudida y muestra el aviso `duracionAviso` (desde ahora, aunque ya se viera).
    void avisarSinConexion(const QString& controlUuid);

    // ─── Edición en línea ───
    // Parámetro del panel de edición abierto (uno como mucho en toda la pestaña).
    const std::optional<ClaveParametro>& editando() const { return _editando; }
    bool editandoA(const ClaveParametro& clave) const { return _editando == clave; }
    // Abre la edición con el valor actual en el campo y como opción elegida.
    void editar(const ControlDravium& control, const ParametroControl& parametro);
    void cancelarEdicion();
    const QString& campo() const { return _campo; }
    void setCampo(const QString& texto) { _campo = texto; }
    std::optional<double> opcionElegida() const { return _opcionElegida; }
    void setOpcionElegida(double valor) { _opcionElegida = valor; }
    bool campoEnfocado() const { return _campoEnfocado; }
    void setCampoEnfocado(bool enfocado) { _campoEnfocado = enfocado; }
    // Cuenta los pasos (el campo late con cada uno).
    int pulso() const { return _pulso; }
    // Un botón de paso: el campo pasa al valor sumado (con el parámetro vivo del panel abierto).
    void sumar(const ParametroControl& parametro, double paso);
    // Lo que hay en el editor del parámetro: la opción elegida o el número del campo.
    std::optional<double> propuesta(const ParametroControl& parametro) const;
    // El parámetro tal como está ahora en el controlador (el de una fila puede ser de una pasada
    // anterior); si ya no está, el dado.
    ParametroControl vivo(const QString& controlUuid, const ParametroControl& parametro) const;
    // Si lo del editor se escribe en el parámetro y, si no, qué se dice.
    ValidacionControl::Comprobacion comprobarPropuesta(const ParametroControl& parametro) const;

    // ─── Captura ───
    bool capturando() const { return _capturando; }
    void setCapturando(bool capturando) { _capturando = capturando; }

signals:
    // Acabó el aviso sin conexión de este equipo (ya no está en `avisosSinConexion`).
    void avisoVencido(const QString& controlUuid);

private:
    void _cargarDesplegados();

    QPointer<ControlesController> _controles;
    bool _puedeModificar;
    AlmacenCajas* _almacen;
    QPointer<Caja> _caja;

    FiltroTipo _filtroTipo = FiltroTipo::todos;
    std::optional<QString> _filtroEquipo;
    QSet<QString> _desplegados;
    QSet<QString> _avisosSinConexion;
    QHash<QString, Temporizador*> _temporizadoresAviso;
    QHash<QString, int> _sacudidas;
    std::optional<ClaveParametro> _editando;
    QString _campo;
    std::optional<double> _opcionElegida;
    bool _campoEnfocado = false;
    int _pulso = 0;
    bool _capturando = false;
};
