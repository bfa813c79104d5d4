#pragma once

#include "app_export.h"

#include <QObject>

#include <QCoroTask>

#include <deque>

// Las escrituras de una sesión de edición, de una en una y en el orden en que se piden: un borrador
// espera a la escritura de antes y una publicación descarta los borradores que aún esperan (ella escribe
// el documento entero y quita el borrador). Así el último borrador escrito es siempre el último que se
// pidió y ningún borrador pedido antes de una publicación queda escrito después de ella.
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

    explicit ColaEscrituras(QObject* padre = nullptr) : QObject(padre) {}

    // Espera el turno: verdadero cuando toca escribir (quien lo recibe llama a `liberar` al acabar),
    // falso si una publicación pedida después lo descartó antes de empezar o la cola se destruyó.
    QCoro::Task<bool> turno(Tipo tipo);
    void liberar();

    bool ocupada() const { return _ocupada; }
    qsizetype esperando() const { return qsizetype(_cola.size()); }

signals:
    void avanzada();

private:
    struct Entrada
    {
        quint64 id = 0;
        Tipo tipo = Tipo::otra;
        bool descartada = false;
    };
    // ¿Es `id` la primera entrada sin descartar?
    bool esPrimera(quint64 id) const;
    void quitar(quint64 id);

    std::deque<Entrada> _cola;
    quint64 _siguiente = 0;
    bool _ocupada = false;
};
