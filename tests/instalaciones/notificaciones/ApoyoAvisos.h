#pragma once

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Cuentas, instalaciones y el buzón de las pruebas de los avisos de cobertura contra el servidor de pruebas.
namespace ApoyoAvisos {

inline const char* const correoAdmin = "admin-avisos@velmora.test";
inline const char* const correoTecnico = "tecnico-avisos@velmora.test";
inline const char* const clave = "Secreto-1";

using Filas = std::vector<std::vector<std::string>>;

inline Filas sql(const std::string& consulta, const std::vector<std::string>& parametros = {})
{
    return BaseDatosPrueba::instancia().consultar(consulta, parametros);
}

inline void crearCuentas()
{
    auto& s = ServidorBackendPrueba::instancia();
    s.crearUsuario(correoAdmin, clave, "admin", "Admin");
    s.crearUsuario(correoTecnico, clave, "usuario", "Técnico");
}

// Lo que las pruebas dejan: sin instalaciones, sin destinatarios, sin envío y sin correos; el técnico sin
// instalaciones a la vista.
inline void limpiar()
{
    BaseDatosPrueba::instancia().ejecutar(
        "DELETE FROM public.instalaciones; DELETE FROM public.planificacion_notif_emails; "
        "UPDATE public.planificacion_notif_config SET intervalo_horas = 24, ultimo_envio = NULL; "
        "DELETE FROM devstack.buzon_salida; "
        "UPDATE public.usuarios SET instalaciones_visibles_ids = NULL WHERE rol <> 'admin'");
}

inline std::unique_ptr<ClienteBackend> sesion(const char* correo)
{
    ClienteBackend::Opciones opciones;
    opciones.tiempoLimiteMs = 10000;
    auto c = std::make_unique<ClienteBackend>(ServidorBackendPrueba::instancia().url(),
                                              ServidorBackendPrueba::instancia().claveAnon(), opciones);
    EXPECT_TRUE(
        esperar(c->auth()->iniciarSesionConContrasena(QString::fromUtf8(correo), QString::fromUtf8(clave)))
            .ok());
    return c;
}

// Una instalación con su puesta en marcha y su renovación hace esos días (los acuses como null: vistos).
inline std::string instalacion(const std::string& nombre, int diasPuesta, int diasRenovacion,
                               bool baja = false)
{
    return sql(
        "INSERT INTO public.instalaciones (nombre, puestaenmarcha, renovacion, activaciondravium, baja) "
        "VALUES ($1, current_date - $2::int, current_date - $3::int, current_date - $2::int, $4::boolean) "
        "RETURNING id",
        {nombre, std::to_string(diasPuesta), std::to_string(diasRenovacion), baja ? "true" : "false"})[0][0];
}

} // namespace ApoyoAvisos
