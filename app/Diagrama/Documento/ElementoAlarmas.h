#pragma once

#include "AmbitoEquipo.h"
#include "ElementoDiagrama.h"
#include "EquipoAlarmas.h"
#include "EstiloTexto.h"

#include <QStringList>

#include <chrono>

enum class RangoAlarmasDiagrama
{
    unaHora,
    unDia,
    sieteDias,
    treintaDias,
    todo
};

QString etiquetaRangoAlarmas(RangoAlarmasDiagrama rango);
// Nada para `todo` (sin límite).
std::optional<std::chrono::seconds> duracionRangoAlarmas(RangoAlarmasDiagrama rango);

// Panel con el historial de alarmas de un equipo principal y otros, o de todos los de la instalación.
class ElementoAlarmas final : public ElementoDiagrama
{
public:
    ElementoAlarmas()
        : _titulo(QStringLiteral("Historial de alarmas")),
          _estiloTexto(EstiloTexto::baseDe(TipoElemento::alarmas))
    {}

    QString tipo() const override { return QStringLiteral("alarmas"); }
    TipoElemento clase() const override { return TipoElemento::alarmas; }

    const AmbitoEquipo& ambito() const { return _ambito; }
    const std::optional<QString>& controlUuid() const { return _ambito.controlUuid; }
    const QString& equipo() const { return _ambito.equipo; }
    const QList<EquipoAlarmas>& otrosEquipos() const { return _otrosEquipos; }
    // Códigos del cloud de las severidades que se muestran; vacía: sin filtro propio.
    const QStringList& severidades() const { return _severidades; }
    RangoAlarmasDiagrama rango() const { return _rango; }
    bool soloEnCurso() const { return _soloEnCurso; }
    bool filtrosVisibles() const { return _filtrosVisibles; }
    const QString& titulo() const { return _titulo; }
    const EstiloTexto& estiloTexto() const { return _estiloTexto; }

    // El principal (si lo hay) y luego los demás.
    QList<EquipoAlarmas> equipos() const;
    // "A", "A y B" o "A y 3 más" con los nombres no vacíos; sin ninguno, el `equipo` propio.
    QString nombreEquipos() const;
    // Copia con esa lista de equipos, sin repetir `controlUuid`.
    std::shared_ptr<const ElementoAlarmas> conEquipos(const QList<EquipoAlarmas>& equipos) const;

    // `todosLosEquipos` quita el principal, su nombre y los demás, aunque se den en la misma llamada.
    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QString> controlUuid{}, equipo{};
        std::optional<QList<EquipoAlarmas>> otrosEquipos{};
        std::optional<QStringList> severidades{};
        std::optional<RangoAlarmasDiagrama> rango{};
        std::optional<bool> soloEnCurso{}, filtrosVisibles{};
        std::optional<QString> titulo{};
        std::optional<EstiloTexto> estiloTexto{};
        bool todosLosEquipos = false;
    };
    std::shared_ptr<const ElementoAlarmas> copyWith(const Cambios& c) const;

protected:
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    AmbitoEquipo _ambito;
    QList<EquipoAlarmas> _otrosEquipos;
    QStringList _severidades;
    RangoAlarmasDiagrama _rango = RangoAlarmasDiagrama::sieteDias;
    bool _soloEnCurso = false;
    bool _filtrosVisibles = true;
    QString _titulo;
    EstiloTexto _estiloTexto;
};
