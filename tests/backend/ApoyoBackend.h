#pragma once

// Apoyo común de las pruebas del cliente del backend contra el servidor local.

#include "AlmacenSesionMemoria.h"
#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace ApoyoBackend {

using AlmacenMemoria = AlmacenSesionMemoria;

inline std::unique_ptr<ClienteBackend> nuevoCliente(std::shared_ptr<AlmacenSesion> almacen = {})
{
    auto& servidor = ServidorBackendPrueba::instancia();
    ClienteBackend::Opciones opciones;
    opciones.almacen = std::move(almacen);
    opciones.tiempoLimiteMs = 10000;
    return std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
}

// La de Esperar.h para resultados, y esta para tareas sin resultado.
using ::esperar;
inline void esperar(QCoro::Task<> tarea)
{
    QCoro::waitFor(std::move(tarea));
}

// Cliente con la sesión iniciada de una cuenta nueva.
inline std::unique_ptr<ClienteBackend> clienteConSesion(const std::string& email, const std::string& password,
                                                        const std::string& rol = "usuario")
{
    ServidorBackendPrueba::instancia().crearUsuario(email, password, rol);
    auto cliente = nuevoCliente();
    auto r = esperar(cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(email),
                                                                 QString::fromStdString(password)));
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().texto().toStdString());
    return cliente;
}

// Refrescos de token entre los eventos de sesión que ha visto `eventos` (de AuthBackend::cambioSesion).
inline int refrescos(const QSignalSpy& eventos)
{
    int n = 0;
    for (const auto& e : eventos)
        n += e[0].value<EventoAuth>() == EventoAuth::TokenRefrescado;
    return n;
}

inline std::string texto(const nlohmann::ordered_json& j, const char* clave)
{
    return j.is_object() && j.contains(clave) && j[clave].is_string() ? j[clave].get<std::string>()
                                                                      : std::string();
}

} // namespace ApoyoBackend
