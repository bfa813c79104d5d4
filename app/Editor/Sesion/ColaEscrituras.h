#pragma once

#include "app_export.h"

#include <QObject>

#include <coroutine>
#include <deque>

// Las escrituras de una sesión de edición, de una en una y en el orden en que se piden: un borrador
// espera a la escritura de antes y una publicación descarta los borradores que aún esperan (ella escribe
// el documento entero y quita el borrador). Así el último borrador escrito es siempre el último que se
// pidió y ningún borrador pedido antes de una publicación queda escrito después de ella.
//
//   if (!co_await cola.turno(ColaEscrituras::Tipo::borrador))
//       co_return;              // descartado por una publicación pedida después
//   ... escribir ...
//   cola.liberar();
//
// Quien espera se reanuda siempre desde el bucle de eventos, nunca dentro de `turno` o `liberar` de otro.
class APP_EXPORT ColaEscrituras : public QObject
{
    Q_OBJECT
public:
    enum class Tipo
    {
        borrador,
        publicacion,
        otra,
    };

    // Lo que se espera con co_await: verdadero cuando toca escribir, falso si lo descartaron.
    class Turno
    {
    public:
        bool await_ready();
        void await_suspend(std::coroutine_handle<> h);
        bool await_resume() const { return _concedido; }

    private:
        friend class ColaEscrituras;
        Turno(ColaEscrituras* cola, quint64 id) : _cola(cola), _id(id) {}
        ColaEscrituras* _cola;
        quint64 _id;
        bool _concedido = false;
    };

    explicit ColaEscrituras(QObject* padre = nullptr) : QObject(padre) {}

    Turno turno(Tipo tipo);
    void liberar();

    bool ocupada() const { return _ocupada; }
    qsizetype esperando() const { return qsizetype(_cola.size()); }

private:
    struct Entrada
    {
        quint64 id = 0;
        Tipo tipo = Tipo::otra;
        bool descartada = false;
        std::coroutine_handle<> espera;
        bool* concedido = nullptr;
    };
    void _programarDespertar();
    void _despertar();

    std::deque<Entrada> _cola;
    quint64 _siguiente = 0;
    bool _ocupada = false;
    bool _despertarProgramado = false;
};
