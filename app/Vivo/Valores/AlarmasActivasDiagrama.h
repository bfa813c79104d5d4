#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ReferenciaParametro.h"
#include "Dravium/ControladorCloud.h"
#include "Dravium/PoliticaAlarmas.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <map>
#include <optional>

class DraviumCliente;
class Temporizador;

// Lo que un usuario puede ver de las alarmas de una instalación: el id en el cloud de su equipo y si
// tiene el permiso "ver_alarmas" sobre ella.
struct AccesoAlarmas
{
    std::optional<QString> cloudId;
    bool puedeVer = false;
};

// Recuentos de alarmas activas de las instalaciones que cuenta un diagrama, leídos del cloud cada 60 s
// mientras la vista está activa. Avisa con `cambiado` solo cuando cambia algún recuento.
class APP_EXPORT AlarmasActivasDiagrama : public QObject
{
    Q_OBJECT
public:
    // Acceso a otra instalación (la propia se da al construir).
    using Acceso = std::function<QCoro::Task<AccesoAlarmas>(qint64 instalacionId)>;

    static constexpr std::chrono::seconds intervalo{60};

    AlarmasActivasDiagrama(Acceso acceso, const QList<ReferenciaParametro>& referencias,
                           PoliticaAlarmas politica, AccesoAlarmas propia, std::optional<QString> token,
                           ControladorCloud::FabricaCliente fabrica = &ControladorCloud::fabricaPorDefecto,
                           QObject* padre = nullptr);
    ~AlarmasActivasDiagrama() override;

    bool activo() const { return _activo; }
    // Activo: refresca ya y luego cada 60 s, si hay instalaciones que contar. Inactivo: deja de
    // preguntar y conserva los recuentos.
    void setActivo(bool activo);
    bool hayFuentes() const { return !_instalaciones.empty(); }

    // Un refresco: pregunta por todas las instalaciones a la vez y acaba cuando todas contestan. No hace
    // nada si ya hay uno en curso o está liberado. Tras cada espera solo sigue si el objeto vive.
    QCoro::Task<> actualizar();

    // El recuento de la instalación de una referencia de alarmas; nada para cualquier otra.
    std::optional<double> valor(const ReferenciaParametro& referencia) const;

    // Final: para el sondeo, cierra su cliente del cloud y deja de avisar.
    void dispose();
    bool liberado() const { return _liberado; }

signals:
    void cambiado();

private:
    // Cuenta una instalación; da verdadero si su recuento cambió.
    QCoro::Task<bool> contar(std::optional<qint64> instalacion);

    Acceso _acceso;
    PoliticaAlarmas _politica;
    AccesoAlarmas _propia;
    std::optional<QString> _token;
    ControladorCloud::FabricaCliente _fabrica;
    QList<std::optional<qint64>> _instalaciones;
    std::map<std::optional<qint64>, int> _recuentos;
    QPointer<DraviumCliente> _cliente;
    Temporizador* _sondeo;
    bool _activo = false;
    bool _liberado = false;
    bool _actualizando = false;
};
