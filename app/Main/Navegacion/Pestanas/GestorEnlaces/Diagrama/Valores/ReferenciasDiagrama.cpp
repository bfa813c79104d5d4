/*
 * Walks the references of a diagram lazily and builds duplicate-free lists from them.
 * todasLasReferencias is the base that the cloud filter and the alarm list read from, and
 * parametrosDeDiagrama reads from the cloud filter. The generators hold the diagram by reference,
 * so it must outlive them and stay unchanged while they are being read.
 */
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Valores/ReferenciasDiagrama.h"

#include <QSet>

QCoro::Generator<const ReferenciaParametro> referenciasDe(PunteroElemento elemento)
{
    for (const auto& estado : elemento->estados()) {
        if (estado.fuente())
            co_yield *estado.fuente();
    }
}

// Inputs of the calculations come first, then the elements screen by screen; the lists below
// inherit this order because they keep the first occurrence.
QCoro::Generator<const ReferenciaParametro> todasLasReferencias(const Diagrama& diagrama)
{
    for (const auto& calculado : diagrama.calculados()) {
        for (const auto& entrada : calculado.entradas())
            co_yield entrada.fuente();
    }
    for (const auto& pantalla : diagrama.pantallas()) {
        for (const auto& elemento : pantalla.elementos()) {
            for (const auto& referencia : referenciasDe(elemento))
                co_yield referencia;
        }
    }
}

QCoro::Generator<const ReferenciaParametro> referenciasDelCloud(const Diagrama& diagrama)
{
    for (const auto& referencia : todasLasReferencias(diagrama)) {
        if (referencia.esDelCloud())
            co_yield referencia;
    }
}

QList<ReferenciaParametro> referenciasDeAlarmas(const Diagrama& diagrama)
{
    QList<ReferenciaParametro> resultado;
    QSet<QString> vistas;
    for (const auto& referencia : todasLasReferencias(diagrama)) {
        // Skipped before its key is recorded, so a reference without alarms cannot hide a later
        // one that has them under the same key.
        if (!referencia.alarmas())
            continue;
        const QString clave = referencia.clave();
        if (!vistas.contains(clave)) {
            vistas.insert(clave);
            resultado.append(referencia);
        }
    }
    return resultado;
}

QList<std::pair<QString, qint64>> parametrosDeDiagrama(const Diagrama& diagrama)
{
    QList<std::pair<QString, qint64>> resultado;
    QSet<std::pair<QString, qint64>> vistos;
    for (const auto& referencia : referenciasDelCloud(diagrama)) {
        // The identity here is the control and parameter pair, not clave().
        std::pair<QString, qint64> par(referencia.controlUuid(), referencia.parametroId());
        if (!vistos.contains(par)) {
            vistos.insert(par);
            resultado.append(std::move(par));
        }
    }
    return resultado;
}
