/*
 * Keeps the session text as UTF-8 under one named secret, passing each operation to
 * AlmacenCredenciales and reducing its result to a value or a boolean.
 */
#include "AlmacenSesionCredenciales.h"

#include "Plataforma/Credenciales/AlmacenCredenciales.h"

AlmacenSesion::~AlmacenSesion() = default;

AlmacenSesionCredenciales::AlmacenSesionCredenciales(QString nombre) : _nombre(std::move(nombre)) {}

// El nombre se copia antes de esperar: el almacén puede destruirse mientras tanto.
QCoro::Task<std::optional<QString>> AlmacenSesionCredenciales::leer()
{
    auto r = co_await AlmacenCredenciales::leer(_nombre);
    // A failed read and a missing secret both become nullopt, so callers cannot tell them apart.
    if (!r.ok() || !r.valor())
        co_return std::nullopt;
    co_return QString::fromUtf8(*r.valor());
}

QCoro::Task<bool> AlmacenSesionCredenciales::guardar(QString texto)
{
    auto r = co_await AlmacenCredenciales::escribir(_nombre, texto.toUtf8());
    co_return r.ok();
}

QCoro::Task<bool> AlmacenSesionCredenciales::borrar()
{
    auto r = co_await AlmacenCredenciales::borrar(_nombre);
    co_return r.ok();
}
