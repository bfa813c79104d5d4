#pragma once

#include "app_export.h"

#include "Diagrama/Edicion/ComandosArrastre.h"
#include "Diagrama/Edicion/ImanLienzo.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

#include <optional>

class EditorDiagramaController;

// Los gestos de arrastre y redimensionado de una sesión del editor sobre la pantalla actual: el imán, las
// guías, el hueco bajo el elemento que se arrastra, la pantalla a la que se lleva y la suelta. Las
// posiciones se calculan siempre desde los marcos de partida: ni el redondeo ni el imán se acumulan. Nada
// de esto apunta en el historial: el paso lo toma `iniciarGesto` del editor, que aplica lo que cambian.
class APP_EXPORT GestosArrastre
{
public:
    explicit GestosArrastre(EditorDiagramaController& editor) : _editor(editor) {}
    GestosArrastre(const GestosArrastre&) = delete;
    GestosArrastre& operator=(const GestosArrastre&) = delete;

    // Ids de los elementos que se arrastran: la colocación en huecos respeta su marco.
    const QSet<QString>& arrastrados() const { return _arrastrados; }
    const std::optional<RefHueco>& huecoObjetivo() const { return _huecoObjetivo; }
    const std::optional<QString>& pantallaObjetivo() const { return _pantallaObjetivo; }
    const QList<GuiaLienzo>& guias() const { return _guias; }

    void desplazarDesde(const QHash<QString, Marco>& inicios, QPointF desplazamiento, bool iman,
                        double umbral);
    void terminarArrastre();
    // Nunca la pantalla actual ni un id que no nombra ninguna; avisa solo si cambia.
    void apuntarPantalla(const std::optional<QString>& id);
    // Cuántos elementos pasaron (con el contenido de los contenedores movidos).
    int moverAPantalla(const QHash<QString, Marco>& inicios, const QString& destino);
    // `ladoX`, `ladoY`: −1, 0 o 1, el borde del asa. Un elemento girado nunca se pega.
    void redimensionar(const QString& id, const Marco& propuesto, int ladoX, int ladoY, bool iman,
                       double umbral);
    void limpiarGuias();

private:
    // Cajas (sin giro) de los elementos de la pantalla actual salvo los desconocidos y `ids`, en su orden:
    // solo las que tienen alguna línea a menos de `umbral` (y el medio punto de las guías) de las de
    // `caja`, que son las únicas que el imán puede elegir o alargar; el resultado es el mismo que con todas.
    QList<QRectF> _otros(const QSet<QString>& ids, const QRectF& caja, double umbral) const;
    std::optional<RefHueco> _huecoBajo(const QString& id, QPointF punto) const;
    void _fijarGuias(QList<GuiaLienzo> guias);
    void _limpiar();

    EditorDiagramaController& _editor;
    QSet<QString> _arrastrados;
    std::optional<RefHueco> _huecoObjetivo;
    std::optional<QString> _pantallaObjetivo;
    QList<GuiaLienzo> _guias;
};
