#pragma once

#include <QString>
#include <QStringList>

#include <QCoroTask>

class Diagrama;
class PantallaDiagramaWidget;
class QObject;
struct ContextoDiagrama;

// Lo que el exportador usa de un visor de diagrama: ir a una pantalla y esperar a que se asiente, volver
// a un historial, qué pantallas se pueden exportar y la actual, el documento, su contexto y el lienzo
// que se captura. El visor la cumple y se adjunta al exportador con ella.
class VisorExportable
{
public:
    virtual ~VisorExportable() = default;

    // El objeto del visor, para saber si sigue vivo.
    virtual QObject* objetoVisor() = 0;
    // Muestra esa pantalla y acaba cuando su transición y sus entradas han tenido tiempo de terminar.
    virtual QCoro::Task<> irA(QString id, bool animar) = 0;
    virtual void volverA(const QStringList& historial) = 0;
    virtual QStringList historial() const = 0;
    virtual QString pantallaActualId() const = 0;
    virtual QStringList pantallasExportables(bool todas) const = 0;
    virtual const Diagrama& diagrama() const = 0;
    virtual const ContextoDiagrama& ultimoContexto() const = 0;
    virtual PantallaDiagramaWidget* lienzo() const = 0;
};
