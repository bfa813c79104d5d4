#pragma once

#include "AjustesServidor.h"
#include "ConexionPg.h"
#include "EsquemaCache.h"
#include "Http.h"
#include "Identidad.h"
#include "Jwt.h"

#include <QDateTime>

#include <string>

// Estado compartido por los servicios del servidor (todo en el hilo principal).
struct ContextoServidor
{
    explicit ContextoServidor(AjustesServidor a) : ajustes(std::move(a)), conexion(ajustes.conninfo) {}

    AjustesServidor ajustes;
    ConexionPg conexion;
    EsquemaCache esquema;
    std::string claveAnon;
    std::string claveServicio;
    std::string urlBase;
    // Desplazamiento del reloj (solo en modo de pruebas).
    qint64 desplazamientoRelojS = 0;

    qint64 ahora() const { return QDateTime::currentSecsSinceEpoch() + desplazamientoRelojS; }
    std::string claimsServicio() const { return R"({"role":"service_role"})"; }
};
