#pragma once

#include "app_export.h"

#include "OpcionesModal.h"
#include "Suceso.h"
#include "Transicion.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class Navegador;

// Una entrada de la pila de un `Navegador`: una página (opaca, tapa las de debajo) o una ruta
// modal (barrera y contenido). Su resultado es el valor con que se la saca; sin valor si se la
// descarta (barrera, reemplazo, navegador destruido).
class APP_EXPORT Ruta : public QObject
{
    Q_OBJECT
public:
    ~Ruta() override;

    // La página o el contenido del diálogo.
    QWidget* pagina() const { return _pagina; }
    bool esModal() const { return _modal.has_value(); }
    const Transicion& transicion() const;
    const std::optional<OpcionesModal>& opcionesModal() const { return _modal; }
    // Sigue en la pila de su navegador.
    bool activa() const { return !_resultado.cumplido(); }

    // Espera a que la ruta salga de la pila. Reanuda en el bucle de eventos; sobrevive a la ruta.
    QCoro::Task<std::optional<QVariant>> resultado() const;
    template <typename T> QCoro::Task<std::optional<T>> resultadoComo() const;

    // Una página que no siempre se deja cerrar al volver: `retener` se pregunta en cada petición de volver
    // (`Navegador::atras`) y, si contesta verdadero, la ruta se queda (la página hace entonces su propia
    // salida). Sin él, volver la saca.
    void retenerAtras(std::function<bool()> retener) { _retenerAtras = std::move(retener); }

signals:
    // La ruta salió de la pila (su transición de salida puede seguir en curso).
    void sacada();

private:
    friend class Navegador;
    Ruta(Navegador* navegador, QWidget* pagina, Transicion transicion, std::optional<OpcionesModal> modal);
    void concluir(std::optional<QVariant> resultado);

    QPointer<QWidget> _pagina;
    Transicion _transicion;
    std::optional<OpcionesModal> _modal;
    Suceso<std::optional<QVariant>> _resultado;
    // Widget que la aloja dentro del navegador (la página o la barrera).
    QPointer<QWidget> _anfitrion;
    std::function<bool()> _retenerAtras;
};

template <typename T> QCoro::Task<std::optional<T>> Ruta::resultadoComo() const
{
    const auto valor = co_await resultado();
    if (!valor || !valor->template canConvert<T>())
        co_return std::nullopt;
    co_return valor->template value<T>();
}
