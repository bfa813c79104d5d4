#pragma once

#include "app_export.h"

#include "DatosSerie.h"
#include "NotaGrafica.h"
#include "PorcionesCircular.h"

#include "Diagrama/Documento/ElementoGrafica.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

class QWidget;

// Lo que la vista de una gráfica en la escena pide a su fuente viva (el histórico, el periodo anterior,
// el tramo acercado, las notas) y lo que le pide hacer cuando se la toca. La da la capa de las funciones
// (la gráfica viva del visor); sin fuente, la vista dibuja datos de muestra y no responde al puntero.
// Avisa con `cambiado` cada vez que cambia algo de lo que se lee aquí.
class APP_EXPORT FuenteGrafica : public QObject
{
    Q_OBJECT
public:
    using Tramo = std::pair<QDateTime, QDateTime>;

    using QObject::QObject;

    // La escena se rehace: la fuente vuelve a tomar lo que lee de ella (los puntos vivos).
    virtual void releer() = 0;

    // Rango en efecto, ya bajo la política del usuario, y los que puede elegir.
    virtual RangoGraficaDiagrama rango() const = 0;
    virtual QList<RangoGraficaDiagrama> rangosPermitidos() const = 0;
    virtual bool cargando() const = 0;
    virtual bool cargandoTramo() const = 0;
    // Una por serie, en orden: histórico (con el detalle del tramo) y los vivos posteriores.
    virtual QList<DatosSerie> datos() const = 0;
    // Solo con todos los anteriores de las series ya leídos.
    virtual std::optional<QList<DatosSerie>> anteriores() const = 0;
    virtual const QList<NotaGrafica>& notas() const = 0;

    virtual void elegirRango(RangoGraficaDiagrama rango) = 0;
    virtual void elegirTramo(std::optional<Tramo> tramo) = 0;

    // Donde se muestran diálogos y avisos (el lienzo del visor).
    virtual void fijarContexto(QWidget* contexto) = 0;
    virtual void nuevaNota(QDateTime instante, QList<std::pair<QRgb, QString>> contexto) = 0;
    virtual void abrirNota(NotaGrafica nota) = 0;
    virtual void nuevaNotaPorcion(PorcionCircular porcion, QString valor, QString parte) = 0;
    virtual void abrirNotasPorcion(PorcionCircular porcion, QList<NotaGrafica> notas) = 0;

signals:
    void cambiado();
};
