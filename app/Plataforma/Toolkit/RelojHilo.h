#pragma once

#include "app_export.h"

#include "Reloj.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>

#include <memory>

class QTimer;

// Reloj de una pieza que corre en un hilo aparte con su propio bucle de eventos. Con el reloj real en
// uso, cada plazo es un temporizador de ese hilo y el hilo de la interfaz no interviene. Con otro reloj
// instalado (el simulado de las pruebas), cada plazo se programa en ese reloj desde el hilo de la
// interfaz y su aviso vuelve a este hilo: quien controla ese reloj controla también estos plazos.
// Se crea, se usa y se destruye en el hilo aparte.
class APP_EXPORT RelojHilo final : public Reloj
{
public:
    // `principal` vive en el hilo de la interfaz y `receptor` en este; `receptor` es dueño del reloj y
    // `principal` vive más que él.
    RelojHilo(QObject* principal, QObject* receptor);
    ~RelojHilo() override;

    // Programa en el reloj instalado (desde el hilo de la interfaz) en lugar de en temporizadores propios.
    void setDelegar(bool delegar) { _delegar = delegar; }

    QDateTime ahora() const override { return QDateTime::currentDateTime(); }
    std::chrono::milliseconds monotonoMs() const override
    {
        return std::chrono::milliseconds(_inicio.elapsed());
    }
    quint64 programar(std::chrono::milliseconds espera, QObject* contexto, Accion accion) override;
    void cancelar(quint64 id) override;

private:
    struct Pendiente
    {
        QPointer<QObject> contexto;
        bool conContexto = false;
        Accion accion;
        QPointer<QTimer> temporizador;
    };
    // Lo que solo toca el hilo de la interfaz: el id que dio el reloj instalado a cada plazo.
    struct EnPrincipal
    {
        QHash<quint64, quint64> ids;
    };

    void _disparar(quint64 id);

    QObject* _principal;
    QObject* _receptor;
    std::shared_ptr<EnPrincipal> _enPrincipal;
    QElapsedTimer _inicio;
    bool _delegar = false;
    quint64 _siguiente = 0;
    QHash<quint64, Pendiente> _pendientes;
};
